/*
 * Checks how Plane::UnCompressPlane reads a partner's byte record into a jet on a WorldRig.
 * Records are either written byte by byte with Bytes and Concat, or built as a PlaneRecord and
 * passed through WritePlaneRecord. The tests cover the fields taken from a record, the tombstone
 * drawn when IsDead rises from zero, and statistics filed under the partner that drives the jet.
 * They also cover shots drawn at once and explosions stepped once, and a partner's missile killing
 * the local user's jet. The last test makes a round trip through CompressPlane on a second rig.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "record_bytes.h"
#include "world/plane_record.h"
#include "world_rig.h"

namespace vorlan {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::JetState;
using testing::RecordingServices;
using testing::ShotDrawn;
using testing::StateOf;
using testing::UnusedSlotBytes;
using testing::WorldRig;

// With every shot slot free, only the fields that a test sets take part.
PlaneRecord FreeRecord() {
    PlaneRecord record;
    for (ShotRec& shot : record.Shots) shot.ShotState = kShotFree;
    return record;
}

// Jet `index` of rig's world, driven by partner `partner`, nothing in play to hit.
Plane& PartnerJet(WorldRig& rig, int index, float partner) {
    rig.TouchAll();
    rig.world.LastPlane = -1;
    rig.ShowDesktop();
    Plane& jet = rig.world.Planes[index];
    jet.UserID = partner;
    return jet;
}

TEST(UnCompressPlane, TakesEveryFieldOfAHandWrittenRecord) {
    WorldRig rig;
    Plane& jet = PartnerJet(rig, 6, 3);
    // CHit is set in advance, and the expected state still holds 9, so the record leaves CHit
    // untouched.
    jet.CHit = 9;
    // The slot -1 statistics are filled in advance to show they stay as they were; the record's
    // statistics go to slot 3, the partner driving the jet.
    rig.session.UserDeaths[-1] = 40, rig.session.UserKills[-1] = 41, rig.session.UserCKills[-1] = 42;
    const std::string record = Concat({
        Bytes({6}),
        Bytes({2, 2, 44}), Bytes({0, 0, 5}),            // X 300, Y -5
        Bytes({5, 1, 3, 1, 0}),                         // up, frame 1, next slot 3, 1 shot, alive
        Bytes({2, 0, 7}), Bytes({2, 1, 0}),             // Killed 7, Hit 128
        Bytes({2, 0, 1}), Bytes({2, 0, 7}), Bytes({2, 7, 104}),  // the partner's 1 death, 7 kills, 1000
        Bytes({1, 5, 22, 2, 3, 16, 2, 1, 0}),           // a missile going up, 12 steps left, at (400, 128)
        Bytes({0, 2, 7, 2, 0, 1, 2, 0, 2}),             // a bomb's slot, free, at (1, 2)
        UnusedSlotBytes(), UnusedSlotBytes(), UnusedSlotBytes(), UnusedSlotBytes(),
    });

    ASSERT_TRUE(jet.UnCompressPlane(rig.world, record));

    // The sheet column 5 * 201 follows the received heading 5.
    JetState expected = {300, -5, 5, 1, 0, 0, 7, 128, 9, 3, 1, 5 * 201, 201, 402, 3, {}};
    expected.Shots[0] = {kArrowHolder, kMissileShot, 5, 12, 400, 128};  // not stepped: it stands where it was sent
    expected.Shots[1] = {kBombHolder, kBombShot, 2, kShotFree, 1, 2};
    // Slots 2 and up come from UnusedSlotBytes and read back as free.
    for (int slot = 2; slot < kShotSlots; ++slot) expected.Shots[static_cast<size_t>(slot)].ShotState = kShotFree;
    EXPECT_EQ(StateOf(jet), expected);
    EXPECT_EQ(rig.session.UserDeaths[3], 1);
    EXPECT_EQ(rig.session.UserKills[3], 7);
    EXPECT_EQ(rig.session.UserCKills[3], 1000);
    EXPECT_EQ(rig.session.UserDeaths[-1], 40);
    EXPECT_EQ(rig.session.UserKills[-1], 41);
    EXPECT_EQ(rig.session.UserCKills[-1], 42);

    Surface drawn = rig.background;
    // A missile is drawn from the Arrow sheet; see AShotIsDrawnFromArrowOnlyForKindOne.
    ShotDrawn(drawn, rig.sheets.Arrow, 400, 128, 5);
    EXPECT_EQ(rig.work, drawn);  // the received missile shows at once
    // Reading a record sends nothing back.
    EXPECT_TRUE(rig.services.sent.empty());
}

TEST(UnCompressPlane, DrawsTheTombstoneOnlyWhenIsDeadRisesFromZero) {
    // Each record moves the jet, so a tombstone drawn shows where it was drawn.
    const struct { const char* what; std::vector<int> isDead; std::vector<int> tombstonesAt; } cases[] = {
        {"alive throughout", {0, 0, 0}, {}},
        {"dies, stays dead, lives again, dies again", {0, 200, 199, 0, 5}, {1, 4}},
        {"dead from the first record", {200, 199}, {0}},
        {"back to life draws nothing", {3, 0, 0}, {0}},
        {"a countdown of 255", {255, 0, 1}, {0, 2}},
    };
    // Record k puts the jet at (100 + 70k, 50 + 40k). In the case 255, 0, 1, IsDead rises from
    // zero at records 0 and 2, so the tombstone is drawn at exactly those two places.
    for (const auto& c : cases) {
        WorldRig rig;
        Plane& jet = PartnerJet(rig, 1, 0);
        Surface expected = rig.background;
        std::vector<float> lags;
        for (size_t k = 0; k < c.isDead.size(); ++k) {
            PlaneRecord record = FreeRecord();
            record.Index = 1;
            record.X = static_cast<int16_t>(100 + 70 * k), record.Y = static_cast<int16_t>(50 + 40 * k);
            record.IsDead = static_cast<float>(c.isDead[k]);
            const float before = jet.IsDead;
            ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record))) << c.what;
            // IsDeadLag keeps the IsDead value the jet had before this record.
            EXPECT_EQ(jet.IsDeadLag, before) << c.what << " record " << k;
            EXPECT_EQ(jet.IsDead, c.isDead[k]) << c.what << " record " << k;
        }
        for (int k : c.tombstonesAt)
            expected.bitBlt(100 + 70 * k + 60, 50 + 40 * k + 60, 60, 60, rig.sheets.Rip, 0, 0, RasterOp::SRCAND);
        EXPECT_EQ(rig.background, expected) << c.what;
    }
}

TEST(UnCompressPlane, AJetAlreadyDeadHereDrawsNoTombstoneWhenItsFirstRecordSaysDead) {
    WorldRig rig;
    Plane& jet = PartnerJet(rig, 1, 0);
    // IsDead is already nonzero, so a first record of 150 does not count as a rise from zero.
    jet.IsDead = 7;  // killed here as a computer jet just before the partner took it
    const Surface before = rig.background;
    PlaneRecord record = FreeRecord();
    record.IsDead = 150;
    ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record)));
    EXPECT_EQ(jet.IsDeadLag, 7);
    EXPECT_EQ(rig.background, before);
}

TEST(UnCompressPlane, TheStatisticsGoToThePartnerThatDrivesTheJetOnly) {
    // The stored value -2 lies outside the loop's range of -1..8, so in these cases every slot
    // must stay zero.
    const struct { const char* what; float owner; int stored; } cases[] = {
        {"partner 0", 0, 0}, {"partner 3", 3, 3}, {"partner 8", 8, 8},
        {"the local user's jet keeps this machine's own", kLocalUserJet, -2},
        {"a computer jet has no slot", kComputerJet, -2},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Plane& jet = PartnerJet(rig, 0, c.owner);
        PlaneRecord record = FreeRecord();
        // A negative CKills count is stored exactly as sent.
        record.OwnerDeaths = 5, record.OwnerKills = 7, record.OwnerCKills = -9;
        ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record))) << c.what;
        for (int owner = -1; owner <= 8; ++owner) {
            const bool here = owner == c.stored;
            EXPECT_EQ(rig.session.UserDeaths[owner], here ? 5 : 0) << c.what << " at " << owner;
            EXPECT_EQ(rig.session.UserKills[owner], here ? 7 : 0) << c.what << " at " << owner;
            EXPECT_EQ(rig.session.UserCKills[owner], here ? -9 : 0) << c.what << " at " << owner;
        }
    }
}

TEST(UnCompressPlane, AShotIsDrawnFromArrowOnlyForKindOne) {
    // Every slot's holder is set from the shot kind, free slots included.
    const struct { float kind; int32_t holder; } cases[] = {{kBombShot, kBombHolder}, {kMissileShot, kArrowHolder}};
    for (const auto& c : cases) {
        WorldRig rig;
        Plane& jet = PartnerJet(rig, 0, 0);
        PlaneRecord record = FreeRecord();
        for (ShotRec& shot : record.Shots) shot.ShotKind = c.kind;
        record.Shots[2] = {0, c.kind, 3, 4, 200, 100};
        record.ShotNum = 1;
        ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record)));
        for (const ShotRec& shot : jet.GetShots()) EXPECT_EQ(shot.ShotDC, c.holder) << c.kind;
        Surface expected = rig.background;
        // A bomb is drawn from the Missile sheet, and a missile from the Arrow sheet.
        ShotDrawn(expected, c.kind == kMissileShot ? rig.sheets.Arrow : rig.sheets.Missile, 200, 100, 3);
        EXPECT_EQ(rig.work, expected) << c.kind;
    }
}

TEST(UnCompressPlane, ReceivedExplosionsRunOneStepAndFlyingShotsStandStill) {
    WorldRig rig;
    Plane& jet = PartnerJet(rig, 0, 2);
    PlaneRecord record = FreeRecord();
    record.ShotNum = 4;
    record.Shots[0] = {0, kMissileShot, 1, 0, 330, 230};  // due to strike
    record.Shots[1] = {0, kBombShot, 1, -1, 500, 500};    // big cloud due
    record.Shots[2] = {0, kBombShot, 1, -2, 600, 500};    // last small cloud due
    record.Shots[3] = {0, kBombShot, 6, 9, 700, 400};     // flying
    ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record)));

    const auto& shots = jet.GetShots();
    // The missile that strikes turns into a big cloud, and its position moves by (-30, -30), from
    // (330, 230) to (300, 200).
    EXPECT_EQ(shots[0], (ShotRec{kArrowHolder, kMissileShot, 1, kShotBigCloud, 300, 200}));
    EXPECT_EQ(shots[1].ShotState, kShotSmallCloud);
    EXPECT_EQ(shots[2].ShotState, kShotFree);
    EXPECT_EQ(shots[3], (ShotRec{kBombHolder, kBombShot, 6, 9, 700, 400}));
    // ShotNum falls from 4 to 3, because the last small cloud freed its slot.
    EXPECT_EQ(jet.ShotNum, 3);
    // Only the striking missile plays a sound.
    EXPECT_EQ(rig.services.sounds.size(), 1u);  // the one impact
}

TEST(UnCompressPlane, APartnersMissileOverTheLocalUsersJetKillsItAndTellsThatPartner) {
    WorldRig rig;
    Plane& shooter = PartnerJet(rig, 5, 3);
    Plane& user = rig.Put(0, 400, 300, 2, kLocalUserJet);
    rig.world.ControlledPlane[0] = 0;
    rig.world.LastPlane = 0;
    PlaneRecord record = FreeRecord();
    record.Index = 5;
    record.ShotNum = 1;
    // The missile lands at (500, 400), over the user's jet at (400, 300), in the same shot step
    // that the strike case in ReceivedExplosionsRunOneStepAndFlyingShotsStandStill uses.
    record.Shots[4] = {0, kMissileShot, 3, 6, 500, 400};
    ASSERT_TRUE(shooter.UnCompressPlane(rig.world, WritePlaneRecord(record)));

    // The dead countdown starts at the HitPenalty setting.
    EXPECT_EQ(user.IsDead, rig.settings.HitPenalty);
    EXPECT_EQ(user.Killed, 1);
    EXPECT_EQ(shooter.Hit, 1);
    EXPECT_EQ(rig.session.UserDeaths[-1], 1);
    // Exactly one datagram goes out, addressed to partner 3, the partner driving the shooter.
    EXPECT_EQ(rig.services.sent, (std::vector<RecordingServices::Datagram>{{3, Bytes({'K', 4})}}));
    // The shot stays at the spot where it hit and changes state to kShotImpact.
    EXPECT_EQ(shooter.GetShots()[4], (ShotRec{kArrowHolder, kMissileShot, 3, kShotImpact, 500, 400}));
}

TEST(UnCompressPlane, NeverChangesHitsOnComputerJets) {
    WorldRig rig;
    Plane& jet = PartnerJet(rig, 0, 0);
    jet.CHit = 17;
    PlaneRecord record = FreeRecord();
    record.Hit = 3, record.Killed = 4;
    ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record)));
    // After the same record is read twice, Hit is 3 and Killed is 4, not 6 and 8: both values are
    // taken as sent, not added up.
    ASSERT_TRUE(jet.UnCompressPlane(rig.world, WritePlaneRecord(record)));
    EXPECT_EQ(jet.CHit, 17);
    EXPECT_EQ(jet.Hit, 3);
    EXPECT_EQ(jet.Killed, 4);
}

// The sender's jet as the receiver sees it: the same in every field, with the
// shots one step on where the sender's would be after a step on the spot.
void ExpectArrivesAsSent(const char* what, void (*build)(WorldRig&, Plane&)) {
    WorldRig sender;
    sender.TouchAll();
    sender.world.LastPlane = -1;
    Plane& sent = sender.world.Planes[7];
    sent.UserID = kLocalUserJet;
    build(sender, sent);
    // The sender packs the record as the local user's jet 7; the receiver unpacks it into its own
    // jet 7, which partner 3 drives.
    const std::string record = sent.CompressPlane(sender.session, 7);

    WorldRig receiver;
    Plane& got = PartnerJet(receiver, 7, 3);
    // CHit is not carried in the record, so it is copied over before the comparison.
    got.CHit = sent.CHit;
    const float wasDead = got.IsDead;
    ASSERT_TRUE(got.UnCompressPlane(receiver.world, record)) << what;

    // The receiver steps the shots it receives once, so the sender's shots are stepped once here
    // as well before comparing.
    sent.MoveShot(sender.world, true);
    JetState expected = StateOf(sent);
    // Only UserID and IsDeadLag may differ; IsDeadLag is the receiver's previous IsDead.
    expected.UserID = 3;
    expected.IsDeadLag = wasDead;
    EXPECT_EQ(StateOf(got), expected) << what;
    EXPECT_EQ(receiver.session.UserDeaths[3], sender.session.UserDeaths[-1]) << what;
    EXPECT_EQ(receiver.session.UserKills[3], sender.session.UserKills[-1]) << what;
    EXPECT_EQ(receiver.session.UserCKills[3], sender.session.UserCKills[-1]) << what;
}

TEST(UnCompressPlane, JetsArriveAsTheyWereSent) {
    const std::pair<const char*, void (*)(WorldRig&, Plane&)> cases[] = {
        {"a fresh jet", [](WorldRig&, Plane&) {}},
        {"alive, on frame 1, heading left, with counters",
         [](WorldRig& rig, Plane& jet) {
             // A single Move leaves the jet on frame 1.
             rig.Put(7, 612, 344, 7, kLocalUserJet).Move(rig.world);
             jet.Killed = 3, jet.Hit = 12, jet.CHit = 4;
             rig.session.UserDeaths[-1] = 3, rig.session.UserKills[-1] = 12, rig.session.UserCKills[-1] = 4;
         }},
        {"dead, counting down",
         [](WorldRig& rig, Plane& jet) {
             rig.Put(7, 100, 100, 4, kLocalUserJet);
             jet.IsDead = 187;
         }},
        {"five missiles in flight at the wrap edge",
         [](WorldRig& rig, Plane& jet) {
             rig.Put(7, -200, 968, 5, kLocalUserJet);
             for (int k = 0; k < 5; ++k) {
                 jet.StartShoot(rig.world, kMissileShot);
                 jet.MoveShot(rig.world);
             }
         }},
        {"a shot in every state",
         [](WorldRig& rig, Plane& jet) {
             rig.Put(7, 300, 200, 2, kLocalUserJet);
             // Each shot is started, ended and then stepped, to reach the states after flight. The
             // last bomb is ended but not stepped, and the last missile is left flying.
             for (float kind : {kMissileShot, kBombShot, kMissileShot}) {
                 jet.StartShoot(rig.world, kind);
                 jet.EndShot(jet.GetNextShot() - 1);
                 jet.MoveShot(rig.world);
             }
             jet.StartShoot(rig.world, kBombShot);
             jet.EndShot(jet.GetNextShot() - 1);
             jet.StartShoot(rig.world, kMissileShot);
         }},
        {"16-bit extremes",
         [](WorldRig& rig, Plane& jet) {
             // The largest and smallest 16-bit values must survive the record unchanged.
             jet.X = 32767, jet.Y = -32767, jet.Killed = -32767, jet.Hit = 32767;
             rig.session.UserDeaths[-1] = 32767, rig.session.UserKills[-1] = -32767;
         }},
    };
    for (const auto& [what, build] : cases) ExpectArrivesAsSent(what, build);
}

}  // namespace
}  // namespace vorlan
