// The partners' jets: a record arriving takes its jet, and the user's jet goes out each frame.
#include <optional>

#include "core/settings.h"
#include "world/plane_record.h"
#include "world/world.h"

namespace vorlan {

namespace {

constexpr int kLastPartner = ByOwner<float>::kLast;

}  // namespace

bool World::ApplyPlaneRecord(std::string_view datagram, int partner) {
    if (partner < 0 || partner > kLastPartner) return false;
    const std::optional<PlaneRecord> record = ReadPlaneRecord(datagram);
    if (!record) return false;
    const std::optional<int> jet = PlaneIndex(record->Index);
    if (!jet) return false;
    float& slot = ControlledPlane[static_cast<size_t>(partner + 1)];
    // The jet the partner drove until now flies on as a computer jet.
    const std::optional<int> before = PlaneIndex(slot);
    if (before && *before != *jet) Planes[*before].UserID = kComputerJet;
    slot = static_cast<float>(*jet);
    Plane& plane = Planes[*jet];
    // Set first: the record's statistics go to the jet's owner.
    plane.UserID = static_cast<float>(partner);
    plane.UnCompressPlane(*this, *record);
    return true;
}

void World::SendUserJet() {
    const std::optional<int> index = PlaneIndex(ControlledPlane[0]);
    if (!index) return;
    // Built once, after the move, so every partner gets this frame's place.
    const std::string record = Planes[*index].CompressPlane(session_, static_cast<float>(*index));
    for (int partner = 0; partner <= kLastPartner; ++partner)
        if (settings_.CommEna[partner] != 0) services_.SendData(partner, record);
}

}  // namespace vorlan
