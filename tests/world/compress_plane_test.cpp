/*
 * Checks the 81-byte record a jet becomes. The record holds a one-byte index, then three-byte
 * compressed integers for position, kills, hits and the owner's statistics, then one-byte fields
 * that are rounded to even and clamped to 0..255, then six nine-byte shot slots. WorldRig supplies
 * the world and session, and expected records are built with Bytes and Concat and compared through
 * Codes. BusyJet drives one jet through a fixed order of moves and shots so that every shot state
 * shows in a single record. The last tests call WritePlaneRecord and ReadPlaneRecord directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "record_bytes.h"
#include "world/plane_record.h"
#include "world_rig.h"

namespace vorlan {
namespace {

using testing::Bytes;
using testing::Concat;
using testing::Codes;
using testing::UnusedSlotBytes;
using testing::WorldRig;

TEST(CompressPlane, AFreshJetTakenByTheLocalUser) {
    WorldRig rig;
    rig.TouchAll();
    Plane& jet = rig.world.Planes[2];
    jet.UserID = kLocalUserJet;

    // Every zero integer field is the compressed zero (1, 0, 0): sign byte 1 with an empty
    // magnitude.
    const std::string expected = Concat({
        Bytes({2}),                           // jet index
        Bytes({1, 0, 0}), Bytes({1, 0, 0}),   // X, Y
        Bytes({0, 0, 0, 0, 0}),               // dir, AnimFrame, NextShot, ShotNum, IsDead
        Bytes({1, 0, 0}), Bytes({1, 0, 0}),   // Killed, Hit
        Bytes({1, 0, 0, 1, 0, 0, 1, 0, 0}),   // the user's deaths, kills, computer kills
        UnusedSlotBytes(), UnusedSlotBytes(), UnusedSlotBytes(),
        UnusedSlotBytes(), UnusedSlotBytes(), UnusedSlotBytes(),
    });
    const std::string record = jet.CompressPlane(rig.session, 2);
    // 27 header bytes (1 + 3 + 3 + 5 + 3 + 3 + 9) plus six shot slots of 9 bytes each give 81.
    ASSERT_EQ(record.size(), 81u);
    EXPECT_EQ(Codes(record), Codes(expected));
}

// The local user's jet 4, heading down on frame 1, with a shot in every state:
// slot 0 a missile's last small cloud, slot 1 a bomb's big cloud, slot 2 a
// missile due to strike, slot 3 a bomb in flight, slots 4 and 5 never used.
Plane& BusyJet(WorldRig& rig) {
    rig.TouchAll();
    // With LastPlane at -1 no jet is in play, so the missiles started below strike nothing and
    // keep their states.
    rig.world.LastPlane = -1;  // nothing for the missiles to hit
    Plane& jet = rig.Put(4, -150, 46, 1, kLocalUserJet);
    jet.Move(rig.world);  // to (-150, 50), frame 1; the muzzle is at (-50, 250)
    // The order matters because each StartShoot takes the next slot, so NextShot ends at 4. The
    // MoveShot calls between the shots age the earlier slots, which leaves each slot in a
    // different state.
    jet.StartShoot(rig.world, kMissileShot);
    jet.EndShot(0);
    jet.MoveShot(rig.world);
    jet.StartShoot(rig.world, kBombShot);
    jet.EndShot(1);
    jet.MoveShot(rig.world);
    jet.StartShoot(rig.world, kMissileShot);
    jet.EndShot(2);
    jet.StartShoot(rig.world, kBombShot);
    // -32768 is chosen because the encoder can only carry -32767 at most.
    jet.X = -32768, jet.Y = 32767;
    jet.Killed = 32767, jet.Hit = -32767, jet.CHit = 55;
    // 2.5 sits exactly halfway, so rounding to even gives 2, not 3.
    jet.IsDead = 2.5f;
    // The jet's owner is the local user, whose statistics the record reads from key -1.
    rig.session.UserDeaths[-1] = 128, rig.session.UserKills[-1] = 300, rig.session.UserCKills[-1] = -5;
    // Another owner's entry that must not leak into jet 4's record.
    rig.session.UserKills[3] = 99;
    return jet;
}

TEST(CompressPlane, EveryFieldInItsPlaceWithShotsInEveryState) {
    WorldRig rig;
    const Plane& jet = BusyJet(rig);

    const std::string expected = Concat({
        Bytes({4}),
        Bytes({0, 255, 127}),      // X -32768 goes out as -32767
        Bytes({2, 255, 127}),      // Y 32767
        Bytes({1, 1, 4, 4, 2}),    // dir 1, frame 1, next slot 4, 4 shots alive, IsDead 2.5 to even
        Bytes({2, 255, 127}),      // Killed 32767
        Bytes({0, 255, 127}),      // Hit -32767
        Bytes({2, 1, 0}),          // the user's deaths 128
        Bytes({2, 2, 44}),         // kills 300
        Bytes({0, 0, 5}),          // computer kills -5
        Bytes({1, 1, 8, 0, 0, 80, 2, 1, 92}),    // missile, state -2, its mark at (-80, 220)
        Bytes({0, 1, 9, 0, 0, 80, 2, 1, 92}),    // bomb, state -1, at (-80, 220)
        Bytes({1, 1, 10, 0, 0, 50, 2, 1, 122}),  // missile, state 0, at the muzzle (-50, 250)
        Bytes({0, 1, 30, 0, 0, 50, 2, 1, 122}),  // bomb flying, 20 steps left
        UnusedSlotBytes(), UnusedSlotBytes(),
    });
    EXPECT_EQ(Codes(jet.CompressPlane(rig.session, 4)), Codes(expected));
}

TEST(CompressPlane, ChangesNothing) {
    WorldRig rig;
    Plane& jet = BusyJet(rig);
    // CompressPlane must leave both the jet and the session statistics as they were.
    const auto before = testing::StateOf(jet);
    const Session session = rig.session;
    jet.CompressPlane(rig.session, 4);
    EXPECT_EQ(testing::StateOf(jet), before);
    EXPECT_EQ(rig.session.UserKills, session.UserKills);
}

TEST(CompressPlane, CarriesTheStatisticsAtTheJetsOwnerCode) {
    const struct { const char* what; float owner; int deaths, kills, cKills; } cases[] = {
        {"local user", kLocalUserJet, 11, 12, 13},
        {"partner 0", 0, 21, 22, 23},
        {"partner 8", 8, 31, 32, 33},
        {"computer jet: no slot, zeros", kComputerJet, 0, 0, 0},
        {"an owner code of no player", 9, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        // Each owner gets its own base, so a record that picks the wrong owner shows the wrong
        // tens digit.
        for (auto [owner, base] : {std::pair{-1, 10}, {0, 20}, {8, 30}}) {
            rig.session.UserDeaths[owner] = static_cast<int16_t>(base + 1);
            rig.session.UserKills[owner] = static_cast<int16_t>(base + 2);
            rig.session.UserCKills[owner] = static_cast<int16_t>(base + 3);
        }
        Plane& jet = rig.world.Planes[0];
        jet.UserID = c.owner;
        const std::string record = jet.CompressPlane(rig.session, 0);
        // All the values here are below 128, so a non-zero code has a high part of 0: 12 encodes
        // as (2, 0, 12).
        const auto code = [](int n) { return n == 0 ? Bytes({1, 0, 0}) : Bytes({2, 0, n}); };
        // Offset 18 skips the index (1), X and Y (6), the five one-byte fields (5), and Killed and
        // Hit (6).
        EXPECT_EQ(Codes(record.substr(18, 9)), Codes(code(c.deaths) + code(c.kills) + code(c.cKills))) << c.what;
    }
}

TEST(CompressPlane, AOneByteFieldIsRoundedToEvenAndKeptWithinWhatAByteCarries) {
    const struct { float value; int byte; } cases[] = {
        {0, 0}, {2.5f, 2}, {3.5f, 4}, {199, 199}, {250, 250}, {255, 255},
        {255.5f, 255}, {256, 255}, {300, 255}, {1e9f, 255}, {-0.4f, 0}, {-1, 0}, {-300, 0}, {NAN, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& jet = rig.world.Planes[0];
        jet.UserID = kLocalUserJet;
        jet.IsDead = c.value;
        jet.ShotNum = c.value;
        // The index passes through the same conversion as the one-byte fields. 3.5 rounds to 4,
        // 255.5 would round to 256 and is clamped to 255, and NaN gives 0.
        const std::string record = jet.CompressPlane(rig.session, c.value);
        EXPECT_EQ(static_cast<unsigned char>(record[0]), c.byte) << "index " << c.value;
        EXPECT_EQ(static_cast<unsigned char>(record[10]), c.byte) << "ShotNum " << c.value;
        EXPECT_EQ(static_cast<unsigned char>(record[11]), c.byte) << "IsDead " << c.value;
        EXPECT_EQ(record.size(), 81u);
    }
}

TEST(WritePlaneRecord, AShotStateTravelsTenHigherWithinTheByte) {
    const struct { int16_t state; int byte; } cases[] = {
        {-3, 7}, {-2, 8}, {-1, 9}, {0, 10}, {1, 11}, {20, 30}, {50, 60}, {245, 255}, {246, 255}, {-10, 0}, {-11, 0},
    };
    for (const auto& c : cases) {
        PlaneRecord record;
        record.Shots[5].ShotState = c.state;
        const std::string bytes = WritePlaneRecord(record);
        // Shot slot 5 starts at 27 + 45, and its state is that slot's third byte. The state is
        // stored as state + 10 and clamped to 0..255, so 245 is the largest state that survives.
        EXPECT_EQ(static_cast<unsigned char>(bytes[27 + 9 * 5 + 2]), c.byte) << c.state;
    }
}

// Records as a partner sends them, from plain to every extreme a field takes.
std::vector<PlaneRecord> SoundRecords() {
    PlaneRecord plain;
    // A partner marks each unused slot kShotFree, so the plain record matches what UnusedSlotBytes
    // describes.
    for (ShotRec& shot : plain.Shots) shot.ShotState = kShotFree;
    PlaneRecord busy = plain;
    busy.Index = 9, busy.X = -200, busy.Y = 968, busy.dir = 7, busy.AnimFrame = 1, busy.NextShot = 5;
    busy.ShotNum = 5, busy.IsDead = 200, busy.Killed = 3, busy.Hit = -2;
    // The values 127, 128 and -129 straddle the 128 boundary between the low and high part of the
    // magnitude.
    busy.OwnerDeaths = 127, busy.OwnerKills = 128, busy.OwnerCKills = -129;
    busy.Shots = {{{0, 1, 7, 20, 1230, -215}, {0, 0, 0, 0, 0, -1}, {0, 1, 3, -1, -30, 900},
                   {0, 0, 6, -2, 4, 5}, {0, 1, 1, -3, 9, 9}, {0, 0, 0, 245, 32767, -32767}}};
    PlaneRecord extremes = plain;
    // Each field is at the edge of what it carries: ±32767 for compressed integers and 255 for
    // one-byte fields.
    extremes.X = 32767, extremes.Y = -32767, extremes.IsDead = 255;
    extremes.Killed = -32767, extremes.Hit = 32767;
    extremes.OwnerDeaths = 32767, extremes.OwnerKills = -32767, extremes.OwnerCKills = 1;
    return {plain, busy, extremes};
}

TEST(PlaneRecord, EverySoundRecordComesBackAsItWentAndItsBytesToo) {
    for (const PlaneRecord& record : SoundRecords()) {
        const std::string bytes = WritePlaneRecord(record);
        ASSERT_EQ(bytes.size(), 81u);
        const std::optional<PlaneRecord> read = ReadPlaneRecord(bytes);
        ASSERT_TRUE(read.has_value()) << "index " << record.Index;
        EXPECT_EQ(*read, record) << "index " << record.Index;
        // Writing the parsed record again must give the same bytes, so the byte form is canonical
        // too.
        EXPECT_EQ(WritePlaneRecord(*read), bytes);
    }
}

}  // namespace
}  // namespace vorlan
