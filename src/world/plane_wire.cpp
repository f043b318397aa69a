// A jet to and from its record for the partners.
#include <optional>

#include "core/numbers.h"
#include "core/session.h"
#include "world/plane_record.h"
#include "world/sprite_sheet.h"
#include "world/world.h"

namespace vorlan {

namespace {

using Statistics = ByOwner<int16_t>;

// The owner code as an index of the per-player statistics: -1 the local user, 0..8 a partner.
std::optional<int> StatisticsSlot(float UserID) {
    const double owner = Nearest(UserID);
    if (!(owner >= Statistics::kFirst && owner <= Statistics::kLast)) return std::nullopt;
    return static_cast<int>(owner);
}

void TakePartnerStatistics(Session& session, float UserID, const PlaneRecord& record) {
    const std::optional<int> owner = StatisticsSlot(UserID);
    if (!owner || *owner < 0) return;
    session.UserDeaths[*owner] = record.OwnerDeaths;
    session.UserKills[*owner] = record.OwnerKills;
    session.UserCKills[*owner] = record.OwnerCKills;
}

}  // namespace

std::string Plane::CompressPlane(const Session& session, float ind) const {
    PlaneRecord record{ind, X, Y, dir, AnimFrame, NextShot, ShotNum, IsDead, Killed, Hit};
    if (const std::optional<int> owner = StatisticsSlot(UserID)) {
        record.OwnerDeaths = session.UserDeaths[*owner];
        record.OwnerKills = session.UserKills[*owner];
        record.OwnerCKills = session.UserCKills[*owner];
    }
    record.Shots = Shots;
    return WritePlaneRecord(record);
}

bool Plane::UnCompressPlane(World& world, std::string_view p) {
    const std::optional<PlaneRecord> record = ReadPlaneRecord(p);
    if (!record) return false;
    UnCompressPlane(world, *record);
    return true;
}

void Plane::UnCompressPlane(World& world, const PlaneRecord& record) {
    X = record.X;
    Y = record.Y;
    dir = record.dir;
    AnimFrame = record.AnimFrame;
    SpriteX = NearestInt16(SpriteColumnX(NearestInt32(dir)));
    SpriteY = NearestInt16(SpriteFrameY(NearestInt32(AnimFrame)));
    NextShot = record.NextShot;
    ShotNum = record.ShotNum;
    IsDeadLag = IsDead;
    IsDead = record.IsDead;
    // Only the moment of death leaves a mark; the records that follow while dead add none.
    if (IsDeadLag == 0 && IsDead > 0) world.LeaveTombstone(X, Y);
    Killed = record.Killed;
    Hit = record.Hit;
    TakePartnerStatistics(world.session(), UserID, record);
    Shots = record.Shots;
    for (ShotRec& shot : Shots) shot.ShotDC = ShotHolderFor(shot.ShotKind);
    MoveShot(world, true);
}

}  // namespace vorlan
