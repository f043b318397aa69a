// The partner link: the world's datagrams go out on the partners' sockets, and
// the partners' jet states, kill notices and leave notices come in.
#include "core/session.h"
#include "core/settings.h"
#include "saver/attempt.h"
#include "saver/ssform.h"
#include "world/partner_notices.h"
#include "world/shot.h"

namespace vorlan {

void SSForm::Comm_DataArrival(int socket) {
    const Winsock& arrivedOn = *Comm[socket];
    const std::string datagram = arrivedOn.GetData();
    const std::optional<int> partner = PartnerOf(arrivedOn.lastSender());
    if (!partner) return;  // not from any enabled partner: a stranger's datagram
    // A datagram that fails is dropped; what it did before stays.
    Attempt("Handling a datagram", [&] { HandleDatagram(datagram, *partner); });
}

// Every partner sends to the one bound socket; the sender's address says which
// enabled partner it is. Nobody else drives a jet here.
std::optional<int> SSForm::PartnerOf(const QHostAddress& sender) const {
    for (int i = 0; i <= 8; ++i) {
        if (settings_.CommEna[i] == 0) continue;
        const QHostAddress address = Comm[i]->remoteAddress();
        if (!address.isNull() && address.isEqual(sender, QHostAddress::ConvertV4MappedToIPv4)) return i;
    }
    return std::nullopt;
}

void SSForm::HandleDatagram(const std::string& datagram, int partner) {
    if (datagram.empty()) return;
    const int slot = partner + 1;
    switch (datagram[0]) {
        case kKillNotice: KillNotice(datagram, slot); break;
        case kEndMessage[0]: LeaveNotice(slot); break;
        default: world.ApplyPlaneRecord(datagram, partner); break;
    }
}

// The partner's missile killed our user's jet, as that partner saw it.
void SSForm::KillNotice(const std::string& datagram, int slot) {
    const auto partnerJet = PlaneIndex(world.ControlledPlane[slot]);
    if (!partnerJet || datagram.size() < 2 || !PlaneIndex(world.ControlledPlane[0])) return;
    const auto shot = ShotSlot(static_cast<unsigned char>(datagram[1]));
    if (!shot) return;
    world.Planes[*partnerJet].UserKilled(world, static_cast<float>(*shot));
}

// The partner left: its jet flies on from where it stands as a computer jet.
void SSForm::LeaveNotice(int slot) {
    const auto partnerJet = PlaneIndex(world.ControlledPlane[slot]);
    if (!partnerJet) return;
    world.Planes[*partnerJet].UserID = kComputerJet;
    world.ControlledPlane[slot] = kNoJet;
}

}  // namespace vorlan
