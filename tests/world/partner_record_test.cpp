/*
 * Checks World::ApplyPlaneRecord, which takes a partner's 81-byte jet record and a partner number
 * from 0 to 8. A well-formed record hands the named jet to that partner's slot (partner + 1 of
 * ControlledPlane) and releases the jet that slot named before to the computer. It then copies the
 * jet's fields, its shots and the owner's score into the world. A malformed record or partner
 * number is refused with nothing changed. WorldStateOf snapshots all a record could touch, and a
 * seeded fuzz run checks that ApplyPlaneRecord accepts what ReadPlaneRecord parses.
 */
#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "record_bytes.h"
#include "world/plane_record.h"
#include "world_rig.h"

namespace vorlan {
namespace {

using testing::Bytes;
using testing::Codes;
using testing::JetState;
using testing::StateOf;
using testing::WorldRig;

// A sound record of jet `index`: alive at (300, 200), a missile flying and a bomb's cloud.
std::string RecordOf(int index) {
    // ShotNum 2 matches the two shots that are not free; a count that disagrees with the live
    // shots is refused below.
    PlaneRecord record;
    record.Index = static_cast<float>(index);
    // The cases below use this layout: index at 0, X at 1..3, Y at 4..6, heading 7, frame 8, next
    // slot 9, shot count 10 and IsDead 11. Three-byte values follow at 12 (Killed), 15 (Hit), 18,
    // 21 and 24, then six 9-byte shots from 27.
    record.X = 300, record.Y = 200, record.dir = 2, record.AnimFrame = 1, record.NextShot = 2, record.ShotNum = 2;
    record.Killed = 1, record.OwnerKills = 4;
    for (ShotRec& shot : record.Shots) shot.ShotState = kShotFree;
    record.Shots[0] = {0, kMissileShot, 2, 5, 700, 600};
    record.Shots[1] = {0, kBombShot, 2, kShotBigCloud, 100, 100};
    return WritePlaneRecord(record);
}

// Overwrites bytes from `at` onward with the given codes; at() throws if they run past the end.
std::string With(std::string bytes, size_t at, std::initializer_list<int> codes) {
    for (int code : codes) bytes.at(at++) = static_cast<char>(static_cast<unsigned char>(code));
    return bytes;
}

// All that a record could change in a world.
struct WorldState {
    // The defaulted == compares every member, so a refusal that touched any jet, slot, score or
    // surface, or logged a sound or send, shows up.
    std::array<JetState, PlaneArray::kCount> jets;
    std::array<float, 10> controlled;
    ByOwner<int16_t> kills, deaths, cKills;
    Surface work, background;
    size_t sounds, sent;

    bool operator==(const WorldState&) const = default;
};

// sounds and sent hold only the sizes of the rig's service logs, so any new entry changes them.
WorldState WorldStateOf(WorldRig& rig) {
    WorldState state{{}, rig.world.ControlledPlane, rig.session.UserKills, rig.session.UserDeaths,
                     rig.session.UserCKills, rig.work, rig.background, rig.services.sounds.size(),
                     rig.services.sent.size()};
    for (int i = 0; i < PlaneArray::kCount; ++i) state.jets[static_cast<size_t>(i)] = StateOf(rig.world.Planes[i]);
    return state;
}

// Ten jets, partner 0 driving jet 2, the local user jet 1, a desktop showing.
void Populate(WorldRig& rig) {
    // Every jet gets its own X, jet 1 is the local user's in slot 0, partner 0 drives jet 2 from
    // slot 1, and UserKills[0] starts at 9 so an overwritten score shows.
    rig.TouchAll();
    rig.world.LastPlane = 3;
    for (int i = 0; i < PlaneArray::kCount; ++i) rig.world.Planes[i].X = static_cast<int16_t>(20 * i);
    rig.world.Planes[1].UserID = kLocalUserJet;
    rig.world.ControlledPlane[0] = 1;
    rig.world.Planes[2].UserID = 0;
    rig.world.ControlledPlane[1] = 2;
    rig.session.UserKills[0] = 9;
    rig.ShowDesktop();
}

TEST(ApplyPlaneRecord, TheJetNamedBecomesThePartnersAndTakesTheRecord) {
    WorldRig rig;
    rig.TouchAll();
    ASSERT_TRUE(rig.world.ApplyPlaneRecord(RecordOf(2), 0));
    EXPECT_EQ(rig.world.ControlledPlane[1], 2);
    EXPECT_EQ(rig.world.Planes[2].UserID, 0);
    EXPECT_EQ(rig.world.Planes[2].X, 300);
    // The record's OwnerKills goes to the partner's entry of UserKills.
    EXPECT_EQ(rig.session.UserKills[0], 4);

    // Naming another jet moves the partner's slot to it and hands the old jet back to the computer
    // where it stands.
    ASSERT_TRUE(rig.world.ApplyPlaneRecord(RecordOf(4), 0));
    EXPECT_EQ(rig.world.Planes[2].UserID, kComputerJet);  // flies on from where it stands
    EXPECT_EQ(rig.world.Planes[2].X, 300);
    EXPECT_EQ(rig.world.ControlledPlane[1], 4);
    EXPECT_EQ(rig.world.Planes[4].UserID, 0);

    rig.world.Planes[2].UserID = 5;  // since taken by another partner
    ASSERT_TRUE(rig.world.ApplyPlaneRecord(RecordOf(4), 0));
    EXPECT_EQ(rig.world.Planes[2].UserID, 5);  // the same jet again releases nothing
    EXPECT_EQ(rig.world.ControlledPlane[1], 4);
}

TEST(ApplyPlaneRecord, EachPartnerHasItsSlotAndOwnerCode) {
    for (int partner = 0; partner <= 8; ++partner) {
        WorldRig rig;
        rig.TouchAll();
        ASSERT_TRUE(rig.world.ApplyPlaneRecord(RecordOf(9), partner)) << partner;
        // On a fresh rig only slot partner + 1 may name a jet; every other slot stays kNoJet.
        for (int slot = 0; slot < 10; ++slot)
            EXPECT_EQ(rig.world.ControlledPlane[static_cast<size_t>(slot)], slot == partner + 1 ? 9 : kNoJet)
                << partner << " slot " << slot;
        EXPECT_EQ(rig.world.Planes[9].UserID, partner);
        EXPECT_EQ(rig.session.UserKills[partner], 4) << partner;
    }
}

TEST(ApplyPlaneRecord, ARecordNamingTheLocalUsersJetTakesItFromTheUser) {
    WorldRig rig;
    Populate(rig);
    ASSERT_TRUE(rig.world.ApplyPlaneRecord(RecordOf(1), 3));
    EXPECT_EQ(rig.world.Planes[1].UserID, 3);
    EXPECT_EQ(rig.world.ControlledPlane[0], 1);
    EXPECT_EQ(rig.world.ControlledPlane[4], 1);
    // ByOwner takes -1 as an index; that entry keeps 0 while partner 3's entry takes the score.
    EXPECT_EQ(rig.session.UserKills[-1], 0);
}

TEST(ApplyPlaneRecord, DropsAMalformedDatagramWithNothingChanged) {
    const std::string good = RecordOf(3);
    // Three-byte values are a sign byte (2 positive, 0 negative, 1 zero) and a magnitude, low byte
    // first: {2, 255, 127} is 32767. Zeros with the wrong sign and nonzero magnitudes with sign 1
    // are refused.
    const struct { const char* what; std::string datagram; int partner = 0; } cases[] = {
        {"empty", ""},
        {"one byte", good.substr(0, 1)},
        {"twelve bytes: the jet's fields but no shots", good.substr(0, 12)},
        {"eighty bytes", good.substr(0, 80)},
        {"jet index 10", With(good, 0, {10})},
        {"jet index 'k'", With(good, 0, {'k'})},
        {"jet index 255", With(good, 0, {255})},
        {"heading 8", With(good, 7, {8})},
        {"heading 255", With(good, 7, {255})},
        {"frame 2", With(good, 8, {2})},
        {"next slot 6", With(good, 9, {6})},
        {"six shots alive", With(good, 10, {6})},
        // A jet counts its shots alive: a count below them would go under 0 as they end, one above
        // them would never come down, and either jet would stop firing for good.
        {"two shots alive counted as none", With(good, 10, {0})},
        {"two shots alive counted as one", With(good, 10, {1})},
        {"two shots alive counted as three", With(good, 10, {3})},
        {"a shot's cloud ending with no shot counted", With(With(good, 10, {0}), 27 + 2, {7})},
        {"X with sign byte 3", With(good, 1, {3})},
        {"Y with a low part of 128", With(good, 4, {2, 0, 128})},
        {"Killed as a zero with a magnitude", With(good, 12, {1, 255, 127})},
        {"Hit as a negative zero", With(good, 15, {0, 0, 0})},
        {"the owner's deaths with every byte 255", With(good, 18, {255, 255, 255})},
        {"the owner's computer kills as a positive zero", With(good, 24, {2, 0, 0})},
        {"shot 0 of kind 2", With(good, 27, {2})},
        {"shot 0 heading 8", With(good, 28, {8})},
        {"shot 1 in state -4", With(good, 36 + 2, {6})},
        {"shot 3 in state -10", With(good, 54 + 2, {0})},
        {"shot 5 of kind 255", With(good, 72, {255})},
        {"shot 5's y cut short of its sign", With(good, 78, {9})},
        {"shot 5's y with a low part of 255", With(good, 80, {255})},
        {"partner -1", good, -1},
        {"partner 9", good, 9},
        {"partner 128", good, 128},
    };
    // Each refusal must return false, leave every part of WorldState equal and take no random
    // draw.
    for (const auto& c : cases) {
        WorldRig rig(320, 240);
        Populate(rig);
        const WorldState before = WorldStateOf(rig);
        EXPECT_FALSE(rig.world.ApplyPlaneRecord(c.datagram, c.partner)) << c.what;
        EXPECT_TRUE(WorldStateOf(rig) == before) << c.what;
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.what;
    }
}

// Accepted records: bytes after the first 81 are ignored, and jet 3 moves into partner 0's slot.
TEST(ApplyPlaneRecord, TakesEdgeValuesAndIgnoresBytesAfterTheRecord) {
    const std::string good = RecordOf(3);
    const struct { const char* what; std::string datagram; } cases[] = {
        {"82 bytes", good + 'x'},
        {"a record followed by another", good + RecordOf(7)},
        {"IsDead 255", With(good, 11, {255})},
        {"a flying shot with 245 steps left", With(good, 27 + 2, {255})},
        {"a free slot", With(With(good, 27 + 2, {7}), 10, {1})},
        {"X 32767, Y -32767", With(good, 1, {2, 255, 127, 0, 255, 127})},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Populate(rig);
        ASSERT_TRUE(rig.world.ApplyPlaneRecord(c.datagram, 0)) << c.what;
        EXPECT_EQ(rig.world.ControlledPlane[1], 3) << c.what;
        // Writing jet 3 back with CompressPlane must give bytes 1..26 of the datagram again: the
        // jet's fields and the owner's score, before the shots.
        EXPECT_EQ(Codes(rig.world.Planes[3].CompressPlane(rig.session, 3).substr(1, 26)),
                  Codes(c.datagram.substr(1, 26)))
            << c.what;
    }
}

// Random bytes, and well-formed records with a byte or two changed at random: every
// one is dropped or applied, and an applied one reads back byte for byte.
TEST(ApplyPlaneRecord, NoDatagramReadsOrWritesOutsideTheWorld) {
    // The fixed seed makes a failing iteration number reproducible.
    std::mt19937 engine(20240611);
    std::uniform_int_distribution<int> byte(0, 255), length(0, 90), at(0, 80), index(0, 9);
    WorldRig rig;
    Populate(rig);
    int applied = 0, dropped = 0;
    for (int k = 0; k < 4000; ++k) {
        std::string datagram;
        // Even iterations send 0..90 random bytes; odd ones send a good record with one to three
        // bytes overwritten within its first 81.
        if (k % 2 == 0) {
            datagram.resize(static_cast<size_t>(length(engine)));
            for (char& c : datagram) c = static_cast<char>(byte(engine));
        } else {
            datagram = RecordOf(index(engine));
            for (int changes = 1 + k % 3; changes > 0; --changes)
                datagram[static_cast<size_t>(at(engine))] = static_cast<char>(byte(engine));
        }
        const std::optional<PlaneRecord> record = ReadPlaneRecord(datagram);
        // k % 9 is always a valid partner, so acceptance depends on the bytes alone and must match
        // ReadPlaneRecord.
        ASSERT_EQ(rig.world.ApplyPlaneRecord(datagram, k % 9), record.has_value()) << k;
        if (!record) {
            ++dropped;
            continue;
        }
        ++applied;
        // The first 81 bytes of an accepted datagram must survive a parse and a rewrite unchanged.
        ASSERT_EQ(Codes(WritePlaneRecord(*record)), Codes(datagram.substr(0, 81))) << k;
    }
    // The bounds show both paths ran. The rig is kept across iterations, so each record lands on
    // the world the earlier ones left.
    EXPECT_GT(applied, 100);
    EXPECT_GT(dropped, 2000);
}

}  // namespace
}  // namespace vorlan
