#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formation_text.h"

namespace vorlan {
namespace {

using testing::LoadFormations;
using testing::UniformRecord;
using testing::WorldRig;

// Jets 0..9 built and flown by the computer; jets 0..5 at (100 + 100 i, 100),
// all heading `dir`.
void Squadron(WorldRig& rig, float dir = 3) {
    rig.TouchAll();
    for (int i = 0; i < PlaneArray::kCount; ++i) rig.Put(i, static_cast<int16_t>(100 + 100 * i), 100, dir);
}

// The draws of the placement that ends a formation: left, top, heading 3, and
// a frame for each computer jet among 0..8.
void QueueEnd(WorldRig& rig, int computerJets = 9) {
    rig.random.Queue({0.2f, 0.2f, 0.4f});
    rig.random.Queue(std::vector<float>(computerJets, 0.2f));
}

// Starts the formation that the draw `r` picks.
void Start(WorldRig& rig, float r = 0) {
    rig.random.Queue({r});
    rig.world.StartSequence();
}

// Jets 0..1, one step 0 each with its own heading and count, starting at
// (512, 384) and (614, 384) on the rig's 1024 x 768 screen.
std::string PairRecord(const std::string& dir, const std::string& count0, const std::string& count1) {
    return "1, 0, \"Pair\"\n500, 500, 600, 500\n" + dir + ", " + count0 + ", " + dir + ", " + count1 + "\n";
}

TEST(StartSequence, DrawsEachFormationAlike) {
    const struct { float r; int formation; } cases[] = {
        {0, 0}, {0.33f, 0}, {0.34f, 1}, {0.66f, 1}, {0.67f, 2}, {0.999f, 2},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Squadron(rig);
        LoadFormations(rig, UniformRecord("A", 1, 0) + UniformRecord("B", 2, 0) + UniformRecord("C", 3, 0));
        Start(rig, c.r);
        EXPECT_EQ(rig.world.Formations.SeqCur, c.formation) << c.r;
        EXPECT_EQ(rig.world.LastPlane, c.formation + 1) << c.r;
        EXPECT_EQ(rig.world.SequenceRunning, -1) << c.r;
        EXPECT_EQ(rig.random.Remaining(), 0u) << c.r;
    }
}

// The jets jump to their start points and fly the first tick at once: each
// turns toward its step 0 (heading 5 from 3 turns to 4) and takes a step.
TEST(StartSequence, TheJetsJumpToTheirPointsAndFlyTheFirstTick) {
    WorldRig rig(1024, 768);
    Squadron(rig);
    rig.settings.PlaneNum = 5;
    rig.world.ResetLastPlane();
    LoadFormations(rig, UniformRecord("Three", 2, 0, 5, 10));
    Start(rig);
    const struct { int16_t x, y; float dir; } jets[] = {
        {0 + 4, 384 - 4, 4}, {102 + 4, 384 - 4, 4}, {204 + 4, 384 - 4, 4},
        // Out of play while the formation runs: where they were.
        {400, 100, 3}, {500, 100, 3}, {600, 100, 3},
    };
    for (int i = 0; i < 6; ++i) {
        const Plane& plane = rig.world.Planes[i];
        EXPECT_EQ(plane.X, jets[i].x) << i;
        EXPECT_EQ(plane.Y, jets[i].y) << i;
        EXPECT_EQ(plane.dir, jets[i].dir) << i;
        if (i <= 2) {
            EXPECT_EQ(rig.world.Formations.SeqPos[i], 0) << i;
        }
    }
    EXPECT_EQ(rig.world.LastPlane, 2);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

// Jets a person drives are not placed and stay on their lead-in step; the
// local user's jet still flies its own course, a partner's is only drawn.
TEST(StartSequence, JetsAPersonDrivesStayOnTheirLeadIn) {
    WorldRig rig(1024, 768);
    Squadron(rig);
    rig.Put(1, 500, 500, 3, kLocalUserJet);
    rig.Put(2, 600, 600, 3, 4);
    LoadFormations(rig, UniformRecord("Three", 2, 0, 5, 10));
    Start(rig);
    const struct { int16_t x, y; float pos; } jets[] = {{4, 380, 0}, {504, 500, -1}, {600, 600, -1}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(rig.world.Planes[i].X, jets[i].x) << i;
        EXPECT_EQ(rig.world.Planes[i].Y, jets[i].y) << i;
        EXPECT_EQ(rig.world.Formations.SeqPos[i], jets[i].pos) << i;
        EXPECT_EQ(rig.world.Formations.SeqStep(0, i, -1).StepCount, 0) << i;
    }
}

TEST(StartSequence, EveryStartBeginsWithFullCounts) {
    WorldRig rig;
    Squadron(rig);
    LoadFormations(rig, UniformRecord("One", 0, 1, 3, 5));
    Start(rig);
    rig.world.AllPlaneMove();
    rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.Formations.SeqStep(0, 0, 0).StepCount, 3);
    QueueEnd(rig);
    rig.world.EndSequence();
    Start(rig);
    EXPECT_EQ(rig.world.Formations.SeqStep(0, 0, 0).StepCount, 5);
    EXPECT_EQ(rig.world.Formations.SeqStep(0, 0, 1).StepCount, 5);
    EXPECT_EQ(rig.world.Formations.SeqPos[0], 0);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

TEST(StartSequence, WithNoFormationNothingHappens) {
    for (const char* text : {"", "1, 1, \"Cut\", 1"}) {
        WorldRig rig;
        Squadron(rig);
        rig.world.LastPlane = 3;
        LoadFormations(rig, text);
        rig.world.StartSequence();
        EXPECT_EQ(rig.world.SequenceRunning, 0);
        EXPECT_EQ(rig.world.LastPlane, 3);
        EXPECT_EQ(rig.world.Planes[0].X, 100);
        EXPECT_EQ(rig.random.Drawn(), 10u);  // the jets' construction only
    }
}

// Jet 9, which the placement never places, is built on first use and placed
// at its start point; it drops out of play when the formation ends.
TEST(StartSequence, AFormationMayFlyJetNine) {
    WorldRig rig(1000, 1000);
    rig.random.Queue(std::vector<float>(9, 0.0f));
    for (int i = 0; i < 9; ++i) rig.world.Planes[i];
    LoadFormations(rig, UniformRecord("Ten", 9, 0, 0, 0));
    rig.random.Queue({0.0f, 0.0f});  // the formation, then jet 9's frame
    rig.world.StartSequence();
    ASSERT_TRUE(rig.world.Planes.Exists(9));
    // A new jet heads 0 already: the turn is a step of its own.
    EXPECT_EQ(rig.world.Planes[9].X, 900 - 8);
    EXPECT_EQ(rig.world.Planes[9].Y, 500 + 8);
    QueueEnd(rig);
    rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.SequenceRunning, 0);
    EXPECT_EQ(rig.world.LastPlane, 3);
    EXPECT_EQ(rig.world.Planes[9].X, 892);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

// A formation for jets 0..1 whose step 0 counts 3 and step 1 counts 0; jet 0
// turns to 4 and then to 5, one tick after the other of its steps.
TEST(SequenceStep, TheWorkedFormationTickByTick) {
    WorldRig rig;
    Squadron(rig);
    LoadFormations(rig, "1, 1, \"Worked\"\n500, 500, 600, 500\n4, 3, 4, 3\n5, 0, 5, 0\n");
    const struct {
        int16_t running;
        float pos0, pos1;
        int16_t count0;
        float dir0;
    } ticks[] = {
        {-1, 0, 0, 3, 4},  // tick 1, at the start: on to step 0, turned toward it
        {-1, 0, 0, 2, 4},
        {-1, 0, 0, 1, 4},
        {-1, 0, 0, 0, 4},
        {-1, 1, 1, 0, 5},  // tick 5: on to step 1, turned toward it
        {0, 2, 1, 0, 3},   // tick 6: jet 0 passes its last step; jet 1 is left as it is
    };
    Start(rig);
    for (size_t tick = 0; tick < std::size(ticks); ++tick) {
        if (tick > 0) {
            if (tick == 5) QueueEnd(rig);
            rig.world.AllPlaneMove();
        }
        const FormationTables& tables = rig.world.Formations;
        EXPECT_EQ(rig.world.SequenceRunning, ticks[tick].running) << "tick " << tick + 1;
        EXPECT_EQ(tables.SeqPos[0], ticks[tick].pos0) << "tick " << tick + 1;
        EXPECT_EQ(tables.SeqPos[1], ticks[tick].pos1) << "tick " << tick + 1;
        EXPECT_EQ(tables.SeqStep(0, 0, 0).StepCount, ticks[tick].count0) << "tick " << tick + 1;
        EXPECT_EQ(rig.world.Planes[0].dir, ticks[tick].dir0) << "tick " << tick + 1;
    }
    EXPECT_EQ(rig.world.LastPlane, 3);
    EXPECT_EQ(rig.random.Remaining(), 0u);  // and no turn at the end
}

// Each step turns its jet once, on its first tick: at most one heading, or a
// step when the jet is already on it.
TEST(SequenceStep, AStepTurnsItsJetOnceAtItsStart) {
    const struct {
        float dir;
        const char* stepDir;
        float dirAfter;
        int16_t dx, dy;  // from the start point after the first tick
    } cases[] = {
        {0, "2", 1, 0, 4},   // one turn short of the step
        {3, "4", 4, 4, -4},
        {1, "5", 0, -4, 4},  // opposite: clockwise
        {3, "3", 3, 8, 0},   // on course: the turn is a step of its own
        // Headings off the table turn nothing, and the formation goes on.
        {3, "9", 3, 4, 0},
        {3, "-1", 3, 4, 0},
        {3, "3.5", 3, 4, 0},
        {3, "1e60", 3, 4, 0},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Squadron(rig, c.dir);
        LoadFormations(rig, PairRecord(c.stepDir, "3", "3"));
        Start(rig);
        const Plane& plane = rig.world.Planes[0];
        EXPECT_EQ(plane.dir, c.dirAfter) << c.dir << " toward " << c.stepDir;
        EXPECT_EQ(plane.X, 512 + c.dx) << c.dir << " toward " << c.stepDir;
        EXPECT_EQ(plane.Y, 384 + c.dy) << c.dir << " toward " << c.stepDir;
        for (int tick = 0; tick < 3; ++tick) rig.world.AllPlaneMove();
        EXPECT_EQ(plane.dir, c.dirAfter) << c.dir << " toward " << c.stepDir;
        EXPECT_EQ(rig.world.SequenceRunning, -1);
    }
}

TEST(SequenceStep, HeadingAnyLetsTheJetPickItsOwn) {
    WorldRig rig;
    Squadron(rig);
    LoadFormations(rig, PairRecord("128", "3", "3"));
    // The formation; then jet 0 picks 7 and turns clockwise toward it, jet 1 picks 4 and takes it.
    rig.random.Queue({0.0f, 0.9f, 0.6f});
    rig.world.StartSequence();
    EXPECT_EQ(rig.world.Planes[0].dir, 2);
    EXPECT_EQ(rig.world.Planes[1].dir, 4);
    EXPECT_EQ(rig.world.Formations.SeqStep(0, 0, 0).StepDir, 128);  // the turn had a copy
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

// The formation ends on the tick that its first computer jet in index order
// passes its last step; the jets after it are left as they are.
TEST(SequenceStep, TheFirstJetToPassItsLastStepEndsTheFormation) {
    const struct {
        const char *count0, *count1;
        int endTick;
        int16_t left0, left1;
    } cases[] = {
        {"0", "5", 2, 0, 5},
        {"5", "0", 2, 4, 0},
        {"2", "3", 4, 0, 1},
        {"-5", "3", 2, -5, 3},  // a count of 0 or below lasts one tick
    };
    for (const auto& c : cases) {
        WorldRig rig;
        Squadron(rig);
        LoadFormations(rig, PairRecord("4", c.count0, c.count1));
        Start(rig);
        QueueEnd(rig);
        int tick = 1;
        while (rig.world.SequenceRunning != 0 && tick < 10) {
            ++tick;
            rig.world.AllPlaneMove();
        }
        EXPECT_EQ(tick, c.endTick) << c.count0 << ", " << c.count1;
        EXPECT_EQ(rig.random.Remaining(), 0u);
        EXPECT_EQ(rig.world.Formations.SeqStep(0, 0, 0).StepCount, c.left0) << c.count0 << ", " << c.count1;
        EXPECT_EQ(rig.world.Formations.SeqStep(0, 1, 0).StepCount, c.left1) << c.count0 << ", " << c.count1;
    }
}

// While people drive every jet of the formation it stands still and does not
// end; once a jet goes back to the computer it flies on from its lead-in.
TEST(SequenceStep, JetsAPersonDrivesAreSkippedAndTheirStepsWait) {
    WorldRig rig;
    Squadron(rig);
    LoadFormations(rig, PairRecord("4", "0", "0"));
    rig.Put(0, 300, 300, 3, kLocalUserJet);
    rig.Put(1, 400, 400, 3, 2);
    Start(rig);
    for (int tick = 0; tick < 50; ++tick) rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.SequenceRunning, -1);
    EXPECT_EQ(rig.world.Formations.SeqPos[0], -1);
    EXPECT_EQ(rig.world.Formations.SeqPos[1], -1);

    rig.world.Planes[1].UserID = kComputerJet;
    rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.Formations.SeqPos[1], 0);
    EXPECT_EQ(rig.world.Planes[1].dir, 4);
    QueueEnd(rig, 8);
    rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.SequenceRunning, 0);
    EXPECT_EQ(rig.world.Formations.SeqPos[0], -1);
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

// A formation of jets 0..2 with PlaneNum 5: jets 3..5 wait unmoved, and
// afterwards all six are in play again and every computer jet is placed afresh.
TEST(SequenceStep, OnlyTheFormationsJetsFlyWhileItRuns) {
    WorldRig rig;
    Squadron(rig, 1);
    rig.settings.PlaneNum = 5;
    rig.world.ResetLastPlane();
    LoadFormations(rig, UniformRecord("Three", 2, 1, 2, 2));
    Start(rig);
    for (int tick = 0; tick < 5; ++tick) rig.world.AllPlaneMove();
    for (int i = 3; i <= 5; ++i) EXPECT_EQ(rig.world.Planes[i].Y, 100) << i;
    EXPECT_EQ(rig.world.SequenceRunning, -1);
    QueueEnd(rig);
    rig.world.AllPlaneMove();
    EXPECT_EQ(rig.world.SequenceRunning, 0);
    EXPECT_EQ(rig.world.LastPlane, 5);
    // The grid beside the top left corner, PlaneDist 25; jets 6..8 are out of play and unmoved.
    const struct { int16_t x, y; } placed[] = {{-500, -300}, {0, -300}, {-500, 200}};
    for (int i = 6; i <= 8; ++i) {
        EXPECT_EQ(rig.world.Planes[i].X, placed[i - 6].x) << i;
        EXPECT_EQ(rig.world.Planes[i].Y, placed[i - 6].y) << i;
    }
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(rig.world.Planes[i].dir, 3) << i;
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

TEST(EndSequence, PlacesTheJetsAfreshRestoresTheJetsInPlayAndCallsTheNextEventAtOnce) {
    const struct { float planeNum; int16_t lastPlane; } cases[] = {{5, 5}, {2.5f, 2}, {3.5f, 4}, {-1, -1}, {8, 8}};
    for (const auto& c : cases) {
        WorldRig rig;
        Squadron(rig, 6);
        rig.Put(4, 444, 555, 6, kLocalUserJet);
        rig.settings.PlaneNum = c.planeNum;
        LoadFormations(rig, UniformRecord("Two", 1, 0));
        Start(rig);
        QueueEnd(rig, 8);
        rig.world.EndSequence();
        EXPECT_EQ(rig.world.LastPlane, c.lastPlane) << c.planeNum;
        EXPECT_EQ(rig.world.SequenceRunning, 0) << c.planeNum;
        EXPECT_EQ(rig.services.eventerIntervals, std::vector<int32_t>{1}) << c.planeNum;
        EXPECT_EQ(rig.world.Planes[0].X, 0) << c.planeNum;
        EXPECT_EQ(rig.world.Planes[0].Y, 200) << c.planeNum;
        EXPECT_EQ(rig.world.Planes[4].X, 444) << c.planeNum;  // the user's jet keeps its place
        EXPECT_EQ(rig.world.Planes[4].dir, 6) << c.planeNum;
        EXPECT_EQ(rig.random.Remaining(), 0u);
    }
}

// The flag without a formation behind it (nothing was started) ends at the next tick.
TEST(EndSequence, AFlagWithoutAFormationEndsAtTheNextTick) {
    for (const char* text : {"", "0, 0, \"One\", 1, 2, 3, 4"}) {
        WorldRig rig;
        Squadron(rig);
        LoadFormations(rig, text);
        rig.world.Formations.SeqCur = 7;
        rig.world.SequenceRunning = -1;
        QueueEnd(rig);
        rig.world.AllPlaneMove();
        EXPECT_EQ(rig.world.SequenceRunning, 0) << text;
        EXPECT_EQ(rig.services.eventerIntervals, std::vector<int32_t>{1}) << text;
    }
}

}  // namespace
}  // namespace vorlan
