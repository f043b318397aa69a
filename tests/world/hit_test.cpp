/*
 * Checks Plane::CheckHit and Plane::UserKilled against jets placed in a WorldRig. Aim places a
 * shooter whose missile point is a chosen spot, and victims sit in a 200-pixel cell whose hit
 * square runs from 60 to 140 on each axis. The cases cover which jets can be hit, the counters
 * raised on jets and in the session, tombstones ANDed onto the background, the "K" notice sent to
 * a partner, the range of shot slots, and counters held at the 16-bit top. UserKilled is the
 * partner's side: it reports a kill by the local user and strikes the user's shot.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::RecordingServices;
using testing::WorldRig;

// Jet `index`, flown by `owner`, with a missile in `slot` whose point is (x, y):
// launched up-left, from the top-left of the cell, after bombs in the slots before.
int Aim(WorldRig& rig, int index, int16_t x, int16_t y, float owner, int slot = 0) {
    // The shooter is placed at the missile point with heading 6; bombs fill the slots before the
    // missile, so it lands in the slot the caller asked for.
    Plane& shooter = rig.Put(index, x, y, 6, owner);
    for (int before = 0; before < slot; ++before) shooter.StartShoot(rig.world, kBombShot);
    shooter.StartShoot(rig.world, kMissileShot);
    return slot;
}

// Each tombstone is the 60 by 60 Rip picture ANDed at the cell's corner plus 60, which is the
// top-left of the hit square.
Surface WithTombstones(Surface background, const WorldRig& rig, std::vector<std::pair<int, int>> cells) {
    for (const auto& [x, y] : cells)
        background.bitBlt(x + 60, y + 60, 60, 60, rig.sheets.Rip, 0, 0, RasterOp::SRCAND);
    return background;
}

// The cell at (400, 300) has its square at (460..540, 360..440). One pixel outside on either axis
// misses.
TEST(CheckHit, ThePointMustLieInTheSquareFromSixtyToOneHundredFortyEdgesIncluded) {
    // The victim's cell is (400, 300)..(600, 500): its square (460, 360)..(540, 440).
    const struct { int16_t x, y; bool hit; } cases[] = {
        {460, 360, true}, {540, 440, true}, {460, 440, true}, {540, 360, true}, {500, 400, true},
        {459, 360, false}, {460, 359, false}, {541, 440, false}, {540, 441, false}, {459, 441, false},
        {300, 200, false},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& victim = rig.Put(1, 400, 300, 0);
        rig.world.LastPlane = 1;
        rig.ShowDesktop();
        const Surface desktop = rig.background;
        const int slot = Aim(rig, 0, c.x, c.y, kComputerJet);
        Plane& shooter = rig.world.Planes[0];

        // The slot is passed as a float, as CheckHit takes it.
        EXPECT_EQ(shooter.CheckHit(rig.world, static_cast<float>(slot)), c.hit) << c.x << ", " << c.y;
        EXPECT_EQ(victim.Killed, c.hit ? 1 : 0) << c.x << ", " << c.y;
        // 200 is the rig's HitPenalty; the next test sets 37 and sees 37.
        EXPECT_EQ(victim.IsDead, c.hit ? 200 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(shooter.CHit, c.hit ? 1 : 0) << c.x << ", " << c.y;
        EXPECT_EQ(rig.background, c.hit ? WithTombstones(desktop, rig, {{400, 300}}) : desktop) << c.x << ", " << c.y;
    }
}

// Jet 1's square is (460..540, 360..440) and jet 2's is (480..560, 390..470); (490, 400) lies in
// both, so one shot kills two jets and CHit becomes 2.
TEST(CheckHit, OneShotHitsEveryLiveJetWhoseSquareHoldsIt) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.HitPenalty = 37;
    rig.Put(1, 400, 300, 0);
    rig.Put(2, 420, 330, 4);
    rig.world.LastPlane = 2;
    rig.ShowDesktop();
    const Surface desktop = rig.background;
    Aim(rig, 0, 490, 400, kComputerJet);
    EXPECT_TRUE(rig.world.Planes[0].CheckHit(rig.world, 0));
    EXPECT_EQ(rig.world.Planes[0].CHit, 2);
    for (int victim : {1, 2}) {
        EXPECT_EQ(rig.world.Planes[victim].Killed, 1) << victim;
        EXPECT_EQ(rig.world.Planes[victim].IsDead, 37) << victim;
    }
    EXPECT_EQ(rig.background, WithTombstones(desktop, rig, {{400, 300}, {420, 330}}));
}

// A dead jet is any with IsDead not zero, even 0.5. Partners' jets (owners 0..8) and jets past
// LastPlane are passed over as well.
TEST(CheckHit, PassesOverADeadJetAPartnersJetAndJetsOutOfPlay) {
    const struct { const char* what; float owner, isDead; int16_t lastPlane; } cases[] = {
        {"dead computer jet", kComputerJet, 5, 1},
        {"dead user's jet", kLocalUserJet, 0.5f, 1},
        {"partner 0's jet", 0, 0, 1},
        {"partner 4's jet", 4, 0, 1},
        {"partner 8's jet", 8, 0, 1},
        {"jet beyond LastPlane", kComputerJet, 0, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& jet = rig.Put(1, 400, 300, 0, c.owner);
        jet.IsDead = c.isDead;
        rig.world.LastPlane = c.lastPlane;
        rig.ShowDesktop();
        const Surface desktop = rig.background;
        Aim(rig, 0, 500, 400, kComputerJet);
        EXPECT_FALSE(rig.world.Planes[0].CheckHit(rig.world, 0)) << c.what;
        EXPECT_EQ(jet.Killed, 0) << c.what;
        EXPECT_EQ(jet.IsDead, c.isDead) << c.what;
        EXPECT_EQ(rig.background, desktop) << c.what;
    }
}

// The victim's Killed always rises. The shooter gets CHit for a computer victim and Hit for the
// user's jet. In the session, index -1 holds the local user, and only the user's kill of a
// computer jet or the user's death changes it; partner rows 0..8 stay at zero.
TEST(CheckHit, WhoCountsWhat) {
    constexpr float kPartner = 3;
    const struct {
        const char* what;
        float shooter, victim;
        int16_t killed, cHit, hit, userCKills, userDeaths;
    } cases[] = {
        {"computer hits computer", kComputerJet, kComputerJet, 1, 1, 0, 0, 0},
        {"user hits computer", kLocalUserJet, kComputerJet, 1, 1, 0, 1, 0},
        {"partner hits computer", kPartner, kComputerJet, 1, 1, 0, 0, 0},
        {"computer hits user", kComputerJet, kLocalUserJet, 1, 0, 1, 0, 1},
        {"partner hits user", kPartner, kLocalUserJet, 1, 0, 1, 0, 1},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& victim = rig.Put(1, 400, 300, 0, c.victim);
        rig.world.LastPlane = 1;
        Aim(rig, 0, 500, 400, c.shooter);
        Plane& shooter = rig.world.Planes[0];
        shooter.CheckHit(rig.world, 0);

        const Session& s = rig.session;
        EXPECT_EQ(victim.Killed, c.killed) << c.what;
        EXPECT_EQ(shooter.Killed, 0) << c.what;
        EXPECT_EQ(shooter.CHit, c.cHit) << c.what;
        EXPECT_EQ(shooter.Hit, c.hit) << c.what;
        EXPECT_EQ(victim.CHit + victim.Hit, 0) << c.what;
        EXPECT_EQ(s.UserCKills[-1], c.userCKills) << c.what;
        EXPECT_EQ(s.UserDeaths[-1], c.userDeaths) << c.what;
        EXPECT_EQ(s.UserKills[-1], 0) << c.what;
        for (int partner = 0; partner <= 8; ++partner)
            EXPECT_EQ(s.UserKills[partner] + s.UserDeaths[partner] + s.UserCKills[partner], 0) << c.what;
    }
}

// Moving the jet to (400, 300) puts its own missile point (500, 400) inside its square.
TEST(CheckHit, TheUsersJetHitByItsOwnMissileCountsADeathAndAHitOnItselfAndTellsNoOne) {
    WorldRig rig;
    rig.TouchAll();
    rig.world.LastPlane = 0;
    Aim(rig, 0, 500, 400, kLocalUserJet);
    Plane& jet = rig.world.Planes[0];
    jet.X = 400, jet.Y = 300;  // flown onto its own missile
    EXPECT_TRUE(jet.CheckHit(rig.world, 0));
    EXPECT_EQ(jet.Killed, 1);
    EXPECT_EQ(jet.Hit, 1);
    EXPECT_EQ(jet.CHit, 0);
    EXPECT_EQ(rig.session.UserDeaths[-1], 1);
    EXPECT_EQ(rig.session.UserCKills[-1], 0);
    EXPECT_TRUE(rig.services.sent.empty());
}

// The notice is "K" followed by the slot as one byte, sent to the shooter's partner number. It is
// sent only when a partner's missile kills the local user's jet. The string is given length 2 so
// the zero byte for slot 0 is kept.
TEST(CheckHit, TheKillNoticeGoesOnlyToThePartnerWhoseMissileKilledTheLocalUsersJet) {
    using Datagram = RecordingServices::Datagram;
    const struct {
        float shooter, victim;
        int slot;
        std::vector<Datagram> sent;
    } cases[] = {
        {3, kLocalUserJet, 2, {{3, std::string("K\x02", 2)}}},
        {0, kLocalUserJet, 0, {{0, std::string("K\0", 2)}}},
        {8, kLocalUserJet, 4, {{8, std::string("K\x04", 2)}}},
        {3, kComputerJet, 2, {}},
        {kComputerJet, kLocalUserJet, 2, {}},
        {kLocalUserJet, kComputerJet, 2, {}},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.Put(1, 400, 300, 0, c.victim);
        rig.world.LastPlane = 1;
        Aim(rig, 0, 500, 400, c.shooter, c.slot);
        rig.world.Planes[0].CheckHit(rig.world, static_cast<float>(c.slot));
        EXPECT_EQ(rig.services.sent, c.sent) << c.shooter << " hits " << c.victim;
    }
}

// The partner's slot 1 missile leaves (600, 500) heading up-left toward the user's square
// (480..560, 380..460). After six shot frames exactly one notice has gone out.
TEST(CheckHit, APartnersMissileFlyingIntoTheUsersJetSendsTheNoticeOnce) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 3;
    Plane& partner = rig.Put(0, 600, 500, 6, 5);
    rig.Put(1, 420, 320, 0, kLocalUserJet);
    rig.world.LastPlane = 1;
    partner.StartShoot(rig.world, kBombShot);
    partner.StartShoot(rig.world, kMissileShot);  // slot 1
    for (int step = 0; step < 6; ++step) rig.ShotFrame(0);
    const std::vector<RecordingServices::Datagram> sent = {{5, std::string("K\x01", 2)}};
    EXPECT_EQ(rig.services.sent, sent);
    EXPECT_EQ(rig.world.Planes[1].Killed, 1);
    EXPECT_EQ(rig.session.UserDeaths[-1], 1);
    EXPECT_EQ(partner.Hit, 1);
}

// CheckHit rounds the slot, so 5.5 becomes 6 and falls outside 0..5, like -1.
TEST(CheckHit, ASlotOutsideZeroToFiveTestsNothing) {
    for (float ind : {-1.0f, 6.0f, 5.5f}) {  // 5.5 rounds to 6
        WorldRig rig;
        rig.TouchAll();
        Plane& victim = rig.Put(1, 400, 300, 0);
        rig.world.LastPlane = 1;
        Aim(rig, 0, 500, 400, kComputerJet);
        EXPECT_FALSE(rig.world.Planes[0].CheckHit(rig.world, ind)) << ind;
        EXPECT_EQ(victim.Killed, 0) << ind;
    }
}

// Hit, Killed and UserDeaths already at 32767 stay there, and the hit still takes place.
TEST(CheckHit, CountersStayAtTheTopOfSixteenBits) {
    constexpr int16_t kTop = std::numeric_limits<int16_t>::max();
    WorldRig rig;
    rig.TouchAll();
    Plane& victim = rig.Put(1, 400, 300, 0, kLocalUserJet);
    victim.Killed = kTop;
    rig.session.UserDeaths[-1] = kTop;
    rig.world.LastPlane = 1;
    Aim(rig, 0, 500, 400, kComputerJet);
    rig.world.Planes[0].Hit = kTop;
    EXPECT_TRUE(rig.world.Planes[0].CheckHit(rig.world, 0));
    EXPECT_EQ(victim.Killed, kTop);
    EXPECT_EQ(rig.world.Planes[0].Hit, kTop);
    EXPECT_EQ(rig.session.UserDeaths[-1], kTop);
    EXPECT_EQ(victim.IsDead, 200);  // the rest of the hit still happens
}

// ControlledPlane[0] holds the user's jet and ControlledPlane[5] holds partner 4's. The report
// names the user's shot 3: that slot's state becomes 0 and the other slots keep theirs. The
// partner's jet gets a tombstone and Killed, and the user gets Hit and UserKills[-1]. IsDead is
// left for the partner's records to set.
TEST(UserKilled, ThePartnersReportCountsTheKillAndStrikesTheUsersShot) {
    WorldRig rig;
    rig.TouchAll();
    Plane& user = rig.Put(2, 100, 100, 3, kLocalUserJet);
    rig.world.ControlledPlane[0] = 2;
    Plane& partner = rig.Put(5, 600, 300, 7, 4);
    rig.world.ControlledPlane[5] = 5;
    rig.world.LastPlane = 5;
    for (int shot = 0; shot < 4; ++shot) user.StartShoot(rig.world, kMissileShot);
    rig.ShowDesktop();
    const Surface desktop = rig.background;

    partner.UserKilled(rig.world, 3);

    for (int slot = 0; slot < 6; ++slot)
        EXPECT_EQ(user.GetShots()[slot].ShotState, slot == 3 ? 0 : slot < 4 ? 20 : -3) << slot;
    EXPECT_EQ(rig.background, WithTombstones(desktop, rig, {{600, 300}}));
    EXPECT_EQ(rig.session.UserKills[-1], 1);
    EXPECT_EQ(rig.session.UserKills[4], 0);
    EXPECT_EQ(partner.Killed, 1);
    EXPECT_EQ(user.Hit, 1);
    EXPECT_EQ(partner.IsDead, 0);  // the partner's records bring its death
    EXPECT_EQ(user.Killed + user.CHit + partner.Hit, 0);
    EXPECT_TRUE(rig.services.sent.empty());
}

// Without ControlledPlane[0] set, the user has no jet, and the report changes nothing.
TEST(UserKilled, WhileTheUserDrivesNoJetNothingChanges) {
    WorldRig rig;
    rig.TouchAll();
    Plane& partner = rig.Put(5, 600, 300, 7, 4);
    rig.world.LastPlane = 5;
    rig.ShowDesktop();
    const Surface desktop = rig.background;
    partner.UserKilled(rig.world, 0);
    EXPECT_EQ(rig.background, desktop);
    EXPECT_EQ(rig.session.UserKills[-1], 0);
    EXPECT_EQ(partner.Killed, 0);
}

}  // namespace
}  // namespace vorlan
