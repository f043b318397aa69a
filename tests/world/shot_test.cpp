/*
 * Checks a shot from launch to free slot. StartShoot takes a free slot, sets its state to the
 * flight length and puts it at the muzzle of the jet's heading. A bomb or missile is chosen from
 * AG2AApro when no kind is given, and the shot is drawn at once. Each ShotFrame step moves a
 * flying shot and counts it down. At 0 a missile may hit jets. Below 0 the shot strikes with a
 * mark, a sound and a small cloud, then a big cloud, then a small cloud, and its slot frees.
 * Frames from a comm record move only exploding shots, and EndShot makes a flying shot strike at
 * its next step.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "world_rig.h"

namespace vorlan {
namespace {

using testing::BigCloudDrawn;
using testing::RecordingServices;
using testing::ShotDrawn;
using testing::SmallCloudDrawn;
using testing::WorldRig;

// Counts the slots not free, so the tests can hold ShotNum to the number of live slots.
int SlotsAlive(const Plane& jet) {
    int alive = 0;
    for (const ShotRec& shot : jet.GetShots()) alive += shot.ShotState != kShotFree;
    return alive;
}

TEST(StartShoot, LaunchesFromTheMuzzleOfTheHeadingAndDrawsTheShotThere) {
    // The jet's cell is (300, 200)..(500, 400).
    const struct { float dir; int16_t x, y; } cases[] = {
        {0, 300, 400}, {1, 400, 400}, {2, 500, 400}, {3, 500, 300},
        {4, 500, 200}, {5, 400, 200}, {6, 300, 200}, {7, 300, 300},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        // The muzzle is the cell corner plus 100 times the heading's muzzle-table steps: heading 3
        // gives (300 + 200, 200 + 100) = (500, 300).
        Plane& jet = rig.Put(0, 300, 200, c.dir);
        rig.ShowDesktop();
        jet.StartShoot(rig.world, kMissileShot);

        // A launch starts at the rig's flight length, 20 steps, with the given kind and the jet's
        // heading.
        const ShotRec launched{kArrowHolder, kMissileShot, c.dir, 20, c.x, c.y};
        EXPECT_EQ(jet.GetShots()[0], launched) << "heading " << c.dir;
        EXPECT_EQ(jet.ShotNum, 1);
        EXPECT_EQ(jet.GetNextShot(), 1);
        Surface expected = rig.background;
        ShotDrawn(expected, rig.sheets.Arrow, c.x, c.y, static_cast<int>(c.dir));
        EXPECT_EQ(rig.work, expected) << "heading " << c.dir;
        // The script is empty, so a draw would have thrown.
        EXPECT_EQ(rig.random.Remaining(), 0u);  // a given kind draws nothing
    }
}

TEST(StartShoot, AKindNotGivenIsAMissileWhenTheRoundedDrawReachesAG2AApro) {
    // The kind is a missile when the draw times 100, rounded, reaches AG2AApro: 19.49 gives 19,
    // below 20, so a bomb. 99.51 gives 100, which reaches 100, so a missile. With AG2AApro 0 every
    // draw gives a missile.
    const struct { float ag2aPro, draw, kind; } cases[] = {
        {0, 0.0f, kMissileShot},
        {20, 0.1949f, kBombShot},     // 19.49 rounds to 19
        {20, 0.1951f, kMissileShot},  // 19.51 rounds to 20
        {20, 0.9f, kMissileShot},
        {100, 0.0f, kBombShot},
        {100, 0.9949f, kBombShot},
        {100, 0.9951f, kMissileShot},  // rounds to 100: a missile even at 100
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.AG2AApro = c.ag2aPro;
        Plane& jet = rig.Put(0, 300, 200, 3);
        rig.ShowDesktop();
        rig.random.Queue({c.draw});
        jet.StartShoot(rig.world);

        const ShotRec& shot = jet.GetShots()[0];
        EXPECT_EQ(shot.ShotKind, c.kind) << c.ag2aPro << " drawing " << c.draw;
        EXPECT_EQ(rig.random.Remaining(), 0u);
        Surface expected = rig.background;
        // The missile kind draws from the Arrow sheet and the bomb kind from the Missile sheet.
        ShotDrawn(expected, c.kind == kMissileShot ? rig.sheets.Arrow : rig.sheets.Missile, 500, 300, 3);
        EXPECT_EQ(rig.work, expected) << c.ag2aPro << " drawing " << c.draw;
    }
}

TEST(StartShoot, AGivenKindPicksThePictureArrowOnlyForExactlyOne) {
    // The kind is stored as given, but only exactly 1 gets the arrow holder and picture; 0.5 and 2
    // are drawn like a bomb.
    const struct { float type; int32_t holder; bool arrow; } cases[] = {
        {0, kBombHolder, false}, {1, kArrowHolder, true}, {2, kBombHolder, false}, {0.5f, kBombHolder, false},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& jet = rig.Put(0, 300, 200, 5);
        rig.ShowDesktop();
        jet.StartShoot(rig.world, c.type);
        EXPECT_EQ(jet.GetShots()[0].ShotKind, c.type);
        EXPECT_EQ(jet.GetShots()[0].ShotDC, c.holder) << c.type;
        Surface expected = rig.background;
        ShotDrawn(expected, c.arrow ? rig.sheets.Arrow : rig.sheets.Missile, 400, 200, 5);
        EXPECT_EQ(rig.work, expected) << c.type;
    }
}

TEST(StartShoot, WithFiveShotsAliveDoesNothingAtAll) {
    WorldRig rig;
    rig.TouchAll();
    Plane& jet = rig.Put(0, 300, 200, 3);
    for (int shot = 0; shot < 5; ++shot) jet.StartShoot(rig.world, kBombShot);
    const auto slots = jet.GetShots();
    rig.ShowDesktop();
    // Five live shots are the limit: no draw, no slot change and nothing drawn.
    jet.StartShoot(rig.world);  // nothing queued: a draw would throw
    EXPECT_EQ(jet.ShotNum, 5);
    EXPECT_EQ(jet.GetNextShot(), 5);
    EXPECT_EQ(jet.GetShots(), slots);
    EXPECT_EQ(rig.work, rig.background);
}

TEST(StartShoot, AJetWithoutAHeadingLaunchesNothing) {
    WorldRig rig;
    rig.TouchAll();
    Plane& jet = rig.Put(0, 300, 200, 3);
    // Heading 9 names no muzzle, so no slot is taken and ShotNum stays 0.
    jet.dir = 9;  // as only a partner's record could set it
    jet.StartShoot(rig.world);
    EXPECT_EQ(jet.ShotNum, 0);
    EXPECT_EQ(jet.GetShots()[0].ShotState, kShotFree);
}

// What one step of a shot leaves in the frame.
enum class Drawn { Nothing, Shot, Impact, BigCloud, SmallCloud };

// One expected step: slot 0's state and place, the jet's ShotNum, what the frame shows, and
// optionally which jet's tombstone the step adds.
struct LifeRow {
    int16_t state, x, y;
    float shotNum;
    Drawn drawn;
    int tombstoneOf = -1;  // the jet a hit at this step marks
};

// Row 0 is the launch of a missile; each further row one step of the shot.
// The frame, the background and the sounds are checked against the row.
void ExpectLife(WorldRig& rig, int shooter, const std::vector<LifeRow>& rows) {
    Plane& jet = rig.world.Planes[shooter];
    const int heading = static_cast<int>(jet.dir);
    const testing::ShotSheets& sheets = rig.sheets;
    Surface background = rig.background;
    size_t impacts = 0;
    for (size_t step = 0; step < rows.size(); ++step) {
        const LifeRow& row = rows[step];
        Surface expected = rig.background;
        if (step == 0) {
            // The work surface is reset first, so the launch frame holds only the newly drawn
            // shot.
            rig.work = rig.background;
            jet.StartShoot(rig.world, kMissileShot);
        } else {
            rig.ShotFrame(shooter);
        }
        const ShotRec& shot = jet.GetShots()[0];
        EXPECT_EQ(shot.ShotState, row.state) << "step " << step;
        EXPECT_EQ(shot.ShotX, row.x) << "step " << step;
        EXPECT_EQ(shot.ShotY, row.y) << "step " << step;
        EXPECT_EQ(jet.ShotNum, row.shotNum) << "step " << step;
        EXPECT_EQ(jet.ShotNum, SlotsAlive(jet)) << "step " << step;

        switch (row.drawn) {
            case Drawn::Nothing: break;
            case Drawn::Shot: ShotDrawn(expected, sheets.Arrow, row.x, row.y, heading); break;
            case Drawn::Impact:
                // The splash is XORed into the lasting background, while the frame shows the small
                // cloud over it.
                background.bitBlt(row.x, row.y, 60, 60, sheets.Spear, 0, 0, RasterOp::SRCINVERT);
                SmallCloudDrawn(expected, sheets.SmallCom, row.x, row.y);
                ++impacts;
                break;
            case Drawn::BigCloud: BigCloudDrawn(expected, sheets.BigCom, row.x, row.y); break;
            case Drawn::SmallCloud: SmallCloudDrawn(expected, sheets.SmallCom, row.x, row.y); break;
        }
        if (row.tombstoneOf >= 0) {
            const Plane& victim = rig.world.Planes[row.tombstoneOf];
            // The tombstone goes at the victim's cell plus 60, as DrawTombstone places it.
            background.bitBlt(victim.X + 60, victim.Y + 60, 60, 60, sheets.Rip, 0, 0, RasterOp::SRCAND);
        }
        EXPECT_EQ(rig.work, expected) << "step " << step;
        EXPECT_EQ(rig.background, background) << "step " << step;
        EXPECT_EQ(rig.services.sounds.size(), impacts) << "step " << step;
    }
    // Every impact plays Explode.Wav with flags 1.
    for (const auto& sound : rig.services.sounds) EXPECT_EQ(sound, (RecordingServices::Sound{"Explode.Wav", 1}));
}

TEST(MoveShot, AShotFliesItsLengthStrikesExplodesInThreeFramesAndFreesItsSlot) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 3;
    // Heading 3 moves 28 pixels right a step: 500, 528, 556, 584. The strike point is 30 up and
    // left of the last place, (554, 270).
    rig.Put(0, 300, 200, 3);  // right: 4 x 7 = 28 pixels a step
    rig.world.LastPlane = 0;
    rig.ShowDesktop();
    ExpectLife(rig, 0,
               {
                   {3, 500, 300, 1, Drawn::Shot},  // launched from the middle of the right edge
                   {2, 528, 300, 1, Drawn::Shot},
                   {1, 556, 300, 1, Drawn::Shot},
                   {0, 584, 300, 1, Drawn::Shot},         // drawn where its flight ends
                   {-1, 554, 270, 1, Drawn::Impact},      // half a mark up and left: splash, sound, blue cloud
                   {-2, 554, 270, 1, Drawn::BigCloud},
                   {-3, 554, 270, 0, Drawn::SmallCloud},  // the slot is free again
                   {-3, 554, 270, 0, Drawn::Nothing},
               });
}

TEST(MoveShot, AMissileThatHitsOnContactStrikesThereAndTestsAgainWhereItStrikes) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 3;
    // Heading 6 moves 28 up and left a step: (600, 500), (572, 472), (544, 444), then a strike at
    // (514, 414). Each jet's square runs from its corner plus 60 to its corner plus 140.
    rig.Put(0, 600, 500, 6);        // up-left: 28 pixels on both axes a step
    rig.Put(1, 420, 320, 0);        // square (480, 380)..(560, 460): holds the second point
    rig.Put(2, 380, 280, 0);        // square (440, 340)..(520, 420): holds the impact only
    rig.world.LastPlane = 2;
    rig.ShowDesktop();
    ExpectLife(rig, 0,
               {
                   {3, 600, 500, 1, Drawn::Shot},
                   {2, 572, 472, 1, Drawn::Shot},
                   {0, 544, 444, 1, Drawn::Shot, 1},       // contact: drawn once more, strikes next
                   {-1, 514, 414, 1, Drawn::Impact, 2},    // jet 1 is dead by now, jet 2 is hit
                   {-2, 514, 414, 1, Drawn::BigCloud},
                   {-3, 514, 414, 0, Drawn::SmallCloud},
               });
    // Each victim dies once, and the shooter's CHit counts both kills.
    EXPECT_EQ(rig.world.Planes[1].Killed, 1);
    EXPECT_EQ(rig.world.Planes[2].Killed, 1);
    EXPECT_EQ(rig.world.Planes[0].CHit, 2);
}

TEST(MoveShot, OnlyAMissileTestsForHitsAndInFlightOnlyWhileShootUponContactIsOn) {
    // The same path as above: the second point lies in jet 1's square, the
    // impact point in jets 1 and 2's.
    const struct { float kind, uponContact; int killedInFlight, killedAtImpact; } cases[] = {
        {kMissileShot, 1, 1, 1},    // jet 1 in flight; at the impact jet 1 is dead, jet 2 is hit
        {kMissileShot, 0, 0, 2},    // both at the impact
        {kMissileShot, 0.4f, 0, 2},
        {kMissileShot, 1.5f, 0, 2},  // rounds to 2: no bit in common with 1
        {kMissileShot, 3, 1, 1},
        {kBombShot, 1, 0, 0},
        {kBombShot, 0, 0, 0},
        {kBombShot, 3, 0, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootLength = 3;
        rig.settings.ShootUponContact = c.uponContact;
        Plane& shooter = rig.Put(0, 600, 500, 6);
        rig.Put(1, 420, 320, 0);
        rig.Put(2, 380, 280, 0);
        rig.world.LastPlane = 2;
        shooter.StartShoot(rig.world, c.kind);
        auto killed = [&] { return rig.world.Planes[1].Killed + rig.world.Planes[2].Killed; };
        rig.ShotFrame(0);
        rig.ShotFrame(0);
        EXPECT_EQ(killed(), c.killedInFlight) << c.kind << ", contact " << c.uponContact;
        while (shooter.GetShots()[0].ShotState >= 0) rig.ShotFrame(0);
        EXPECT_EQ(killed(), c.killedInFlight + c.killedAtImpact) << c.kind << ", contact " << c.uponContact;
        // The shooter's CHit equals the kills the shot made.
        EXPECT_EQ(shooter.CHit, killed());
    }
}

TEST(MoveShot, ABombLeavesACraterAndFireClouds) {
    WorldRig rig;
    rig.TouchAll();
    // At flight length 0 the bomb strikes at its first step. Heading 1 launches at (400, 400), so
    // the crater lands at (370, 370).
    rig.settings.ShootLength = 0;  // strikes at its first step
    Plane& jet = rig.Put(0, 300, 200, 1);
    rig.world.LastPlane = 0;
    rig.ShowDesktop();
    jet.StartShoot(rig.world, kBombShot);
    const Surface desktop = rig.background;

    rig.ShotFrame(0);
    Surface background = desktop;
    // A bomb leaves the Bomb mark and uses the Ex clouds; a missile uses the Spear mark and the
    // Com clouds.
    background.bitBlt(370, 370, 60, 60, rig.sheets.Bomb, 0, 0, RasterOp::SRCINVERT);
    Surface expected = desktop;
    // On the strike frame the work surface shows the cloud over the desktop without the crater;
    // the crater appears from the next frame on.
    SmallCloudDrawn(expected, rig.sheets.SmallEx, 370, 370);
    EXPECT_EQ(rig.background, background);
    EXPECT_EQ(rig.work, expected);

    rig.ShotFrame(0);
    expected = background;
    BigCloudDrawn(expected, rig.sheets.BigEx, 370, 370);
    EXPECT_EQ(rig.work, expected);

    rig.ShotFrame(0);
    expected = background;
    SmallCloudDrawn(expected, rig.sheets.SmallEx, 370, 370);
    EXPECT_EQ(rig.work, expected);
    EXPECT_EQ(jet.ShotNum, 0);
}

TEST(MoveShot, TheExplosionSoundPlaysOnlyWhileExWavEnaIsOn) {
    // Any non-zero ExWavEna plays, 0.5 included, and the file name comes from ExplodWav.
    const struct { float exWavEna; size_t sounds; } cases[] = {{1, 1}, {0, 0}, {0.5f, 1}};
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootLength = 0;
        rig.settings.ExWavEna = c.exWavEna;
        rig.settings.ExplodWav = "Boom.Wav";
        Plane& jet = rig.Put(0, 300, 200, 1);
        rig.world.LastPlane = 0;
        jet.StartShoot(rig.world, kBombShot);
        for (int step = 0; step < 3; ++step) rig.ShotFrame(0);
        ASSERT_EQ(rig.services.sounds.size(), c.sounds) << c.exWavEna;
        if (c.sounds) {
            EXPECT_EQ(rig.services.sounds[0], (RecordingServices::Sound{"Boom.Wav", 1}));
        }
    }
}

// Each tick the shots step first, then the action; ShotNum always counts the live slots.
TEST(MoveShot, SlotBySlotALaunchTakesAFreeSlotAndShotNumStaysTrue) {
    // Each tick first steps all shots, then acts. A launch takes the NextShot slot when it is
    // free, else the first free slot, and NextShot moves one past it, wrapping after 5. At tick 9,
    // slot 0 is next but alive, so slot 3 is taken and NextShot becomes 4. Ticks 6, 7 and 10 to 12
    // refuse the launch because five shots are alive.
    enum class Action { Launch, EndThreeAndFour };
    const struct {
        Action action;
        std::array<int16_t, 6> states;
        float nextShot;
    } ticks[] = {
        {Action::Launch, {10, -3, -3, -3, -3, -3}, 1},
        {Action::Launch, {9, 10, -3, -3, -3, -3}, 2},
        {Action::Launch, {8, 9, 10, -3, -3, -3}, 3},
        {Action::Launch, {7, 8, 9, 10, -3, -3}, 4},
        {Action::Launch, {6, 7, 8, 9, 10, -3}, 5},
        {Action::EndThreeAndFour, {5, 6, 7, 0, 0, -3}, 5},
        {Action::Launch, {4, 5, 6, -1, -1, -3}, 5},  // five alive: refused
        {Action::Launch, {3, 4, 5, -2, -2, -3}, 5},
        {Action::Launch, {2, 3, 4, -3, -3, 10}, 0},  // slot 5 is next and free
        {Action::Launch, {1, 2, 3, 10, -3, 9}, 4},   // slot 0 is next but alive: the first free one, 3
        {Action::Launch, {0, 1, 2, 9, -3, 8}, 4},
        {Action::Launch, {-1, 0, 1, 8, -3, 7}, 4},
        {Action::Launch, {-2, -1, 0, 7, -3, 6}, 4},
        {Action::Launch, {-3, -2, -1, 6, 10, 5}, 5},
    };
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 10;
    Plane& jet = rig.Put(0, 300, 200, 3);
    rig.world.LastPlane = 0;
    for (size_t tick = 0; tick < std::size(ticks); ++tick) {
        if (tick > 0) rig.ShotFrame(0);
        if (ticks[tick].action == Action::Launch) {
            jet.StartShoot(rig.world, kBombShot);
        } else {
            jet.EndShot(3);
            jet.EndShot(4);
        }
        std::array<int16_t, 6> states{};
        for (int slot = 0; slot < 6; ++slot) states[slot] = jet.GetShots()[slot].ShotState;
        EXPECT_EQ(states, ticks[tick].states) << "tick " << tick;
        EXPECT_EQ(jet.ShotNum, SlotsAlive(jet)) << "tick " << tick;
        EXPECT_EQ(jet.GetNextShot(), ticks[tick].nextShot) << "tick " << tick;
    }
}

TEST(MoveShot, FromACommRecordFlyingShotsStayWhileExplosionsMoveOn) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 3;
    Plane& jet = rig.Put(0, 300, 200, 3);
    // The missile's first step, to (528, 300), lies inside jet 1's square, so with contact hits on
    // it stops at state 0.
    rig.Put(1, 460, 200, 0);  // square (520, 260)..(600, 340) holds the first point
    rig.world.LastPlane = 1;
    rig.ShowDesktop();
    jet.StartShoot(rig.world, kMissileShot);  // slot 0 at (500, 300)
    jet.StartShoot(rig.world, kBombShot);     // slot 1 likewise
    rig.ShotFrame(0);                         // both to (528, 300); the missile hits on contact
    ASSERT_EQ(jet.GetShots()[0].ShotState, 0);
    ASSERT_EQ(jet.GetShots()[1].ShotState, 2);

    Surface expected = rig.background;
    // In a comm-record frame the missile at state 0 still strikes, at (498, 270), with its sound
    // and small cloud.
    rig.ShotFrame(0, true);
    EXPECT_EQ(jet.GetShots()[0].ShotState, -1);  // struck as without the record
    EXPECT_EQ(rig.services.sounds.size(), 1u);
    const ShotRec& bomb = jet.GetShots()[1];
    EXPECT_EQ(bomb.ShotState, 2);  // neither moved nor counted down
    EXPECT_EQ(bomb.ShotX, 528);
    SmallCloudDrawn(expected, rig.sheets.SmallCom, 498, 270);
    // The bomb is still drawn, unmoved, at (528, 300) with heading 3.
    ShotDrawn(expected, rig.sheets.Missile, 528, 300, 3);
    EXPECT_EQ(rig.work, expected);

    rig.ShotFrame(0, true);
    rig.ShotFrame(0, true);
    EXPECT_EQ(jet.GetShots()[0].ShotState, -3);
    EXPECT_EQ(jet.GetShots()[1].ShotState, 2);
    // Only the bomb is left, still flying at state 2 because these frames did not step it.
    EXPECT_EQ(jet.ShotNum, 1);
}

TEST(EndShot, MakesOnlyAFlyingShotStrikeAtItsNextStep) {
    // A shot of length 3 after so many steps: 3, 2 flying; 0 impact due; -1, -2 clouds; -3 free.
    const struct { int steps; int16_t before, after; } cases[] = {
        {0, 3, 0}, {1, 2, 0}, {3, 0, 0}, {4, -1, -1}, {5, -2, -2}, {6, -3, -3},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        rig.settings.ShootLength = 3;
        Plane& jet = rig.Put(0, 300, 200, 3);
        rig.world.LastPlane = 0;
        jet.StartShoot(rig.world, kBombShot);
        for (int step = 0; step < c.steps; ++step) rig.ShotFrame(0);
        ASSERT_EQ(jet.GetShots()[0].ShotState, c.before);
        const size_t sounds = rig.services.sounds.size();
        // EndShot sets only a state of 0 or more to 0; an exploding or free slot keeps its state.
        jet.EndShot(0);
        EXPECT_EQ(jet.GetShots()[0].ShotState, c.after) << "after " << c.steps;
        for (int step = 0; step < 4; ++step) rig.ShotFrame(0);
        EXPECT_EQ(jet.ShotNum, 0) << "after " << c.steps;
        // A sound follows only if the shot was still flying when EndShot ran, because only then
        // does a strike come after.
        EXPECT_EQ(rig.services.sounds.size(), sounds + (c.before >= 0 ? 1 : 0)) << "after " << c.steps;
    }
}

TEST(EndShot, TheSlotIsRoundedHalvesToEvenAndOutsideZeroToFiveIsIgnored) {
    // The slot rounds halves to even: 2.5 gives 2, 3.5 gives 4, 4.6 gives 5. -0.6 rounds to -1 and
    // 5.6 to 6, both ignored, like 128 and NaN.
    const struct { float t; int slot; } cases[] = {
        {0.4f, 0}, {2.5f, 2}, {3.5f, 4}, {4.6f, 5}, {-0.6f, -1}, {5.6f, -1}, {128, -1}, {NAN, -1},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        rig.TouchAll();
        Plane& jet = rig.Put(0, 300, 200, 3);
        for (int shot = 0; shot < 5; ++shot) jet.StartShoot(rig.world, kBombShot);
        jet.EndShot(4);
        // After this frame slots 0..3 fly at 19, slot 4 has struck and sits at -1, and slot 5 was
        // never used.
        rig.ShotFrame(0);  // slot 4 strikes: then it explodes, and slot 5 stays free
        jet.EndShot(c.t);
        for (int slot = 0; slot < 6; ++slot) {
            const int16_t state = jet.GetShots()[slot].ShotState;
            // Only a flying slot in 0..3 changes; slot 4 exploding and slot 5 free stay as they
            // were even when named.
            const int16_t untouched = slot == 4 ? -1 : slot == 5 ? -3 : 19;
            EXPECT_EQ(state, slot == c.slot && slot < 4 ? 0 : untouched) << c.t << " slot " << slot;
        }
    }
}

}  // namespace
}  // namespace vorlan
