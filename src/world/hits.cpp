// The hit test of a missile, the kill a partner reports, and the score of both.
#include <limits>

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "world/partner_notices.h"
#include "world/world.h"

namespace vorlan {

namespace {

// The local user's slot in the per-player statistics.
constexpr int kMe = -1;

// The inner square of the 200 x 200 cell, edges included, is what a shot must strike.
constexpr int kHitInset = 60;

// A counter that has reached the top of its 16 bits stays there.
void CountUp(int16_t& counter) {
    if (counter < std::numeric_limits<int16_t>::max()) ++counter;
}

void TellShooterItKilled(World& world, float shooterOwner, int slot) {
    const int partner = NearestInt32(shooterOwner);
    if (partner >= 0 && partner <= 8) world.services().SendData(partner, KillMessage(slot));
}

}  // namespace

bool Plane::CheckHit(World& world, float ind) {
    const std::optional<int> slot = ShotSlot(ind);
    if (!slot) return false;
    const ShotRec& shot = Shots[static_cast<size_t>(*slot)];
    bool hit = false;
    const int last = world.LastInPlay();
    // Every jet is tested, the shooter's own too: one shot can take several.
    for (int j = 0; j <= last; ++j) {
        Plane& victim = world.Planes[j];
        if (!victim.FlownHere() || victim.IsDead != 0 || !victim.HitSquareHolds(shot.ShotX, shot.ShotY)) continue;
        ScoreHit(world, victim, *slot);
        hit = true;
    }
    return hit;
}

bool Plane::HitSquareHolds(int16_t x, int16_t y) const {
    return x >= X + kHitInset && X + 200 >= x + kHitInset && y >= Y + kHitInset && Y + 200 >= y + kHitInset;
}

// Called on the shooter. A partner's jet is never a victim here: its death
// comes with that partner's records.
void Plane::ScoreHit(World& world, Plane& victim, int slot) {
    Session& session = world.session();
    world.LeaveTombstone(victim.X, victim.Y);
    CountUp(victim.Killed);
    if (victim.UserID == kComputerJet) {
        CountUp(CHit);
        if (UserID == kLocalUserJet) CountUp(session.UserCKills[kMe]);
    } else {
        CountUp(Hit);
    }
    victim.IsDead = world.settings().HitPenalty;
    if (victim.UserID == kLocalUserJet) {
        CountUp(session.UserDeaths[kMe]);
        // The partner whose jet fired counts the kill only when told.
        if (!FlownHere()) TellShooterItKilled(world, UserID, slot);
    }
}

// This jet stays alive here until the partner's own records say it is dead.
void Plane::UserKilled(World& world, float t) {
    const std::optional<int> userJet = PlaneIndex(world.ControlledPlane[0]);
    if (!userJet) return;
    Plane& user = world.Planes[*userJet];
    user.EndShot(t);
    world.LeaveTombstone(X, Y);
    CountUp(world.session().UserKills[kMe]);
    CountUp(Killed);
    CountUp(user.Hit);
}

}  // namespace vorlan
