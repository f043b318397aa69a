// The shipped formation file, read by the saver's own loader: every record is
// whole and within the formation tables, and every formation flies to its end,
// its jets off the screen by then on every screen size the saver meets.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "world/formation_file.h"
#include "world/sprite_sheet.h"
#include "world/world_rig.h"

namespace vorlan {
namespace {

using testing::WorldRig;

std::filesystem::path ProgramFolder() { return VORLAN_BINARY_DIR; }

// Each record's first line, and no other, holds its quoted name.
int RecordsInFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    int records = 0;
    for (std::string line; std::getline(in, line);) records += line.find('"') != std::string::npos;
    return records;
}

TEST(FormationFileTest, LoadsWholeAndWithinTheTables) {
    const std::filesystem::path path = ProgramFolder() / "VorlanSS.ini";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    FormationTables tables;
    // On a screen of 1000 x 1000 the start points stay in per mille.
    const FormationLoad load = LoadFormationFile(path, 1000, 1000, tables);
    EXPECT_TRUE(load.opened);
    EXPECT_EQ(load.kept, RecordsInFile(path));
    EXPECT_EQ(load.refused, 0);
    EXPECT_FALSE(load.incomplete);
    EXPECT_FALSE(load.unread);
    EXPECT_GE(load.kept, 4);
    EXPECT_EQ(tables.SeqLast, load.kept - 1);

    std::set<float> headings;
    for (int f = 0; f < tables.Count(); ++f) {
        const std::string& name = tables.SeqName[f];
        EXPECT_FALSE(name.empty()) << "formation " << f;
        EXPECT_EQ(tables.SeqLastPoint[f], tables.LastJet(f)) << name << ": last jet not a whole number";
        EXPECT_EQ(tables.SeqLastStep[f], tables.LastStep(f)) << name << ": last step not a whole number";
        EXPECT_GE(tables.LastJet(f), 3) << name << " leaves out some of the four jets the defaults fly";
        for (int jet = 0; jet <= tables.LastJet(f); ++jet) {
            const SeqPoint start = tables.SeqStart[f][jet];
            EXPECT_TRUE(start.x >= 0 && start.x <= 1000 && start.y >= 0 && start.y <= 1000)
                << name << ": start of jet " << jet;
            for (int step = 0; step <= tables.LastStep(f); ++step) {
                const SeqStepRec& rec = tables.SeqStep(f, jet, step);
                EXPECT_TRUE(IsHeading(rec.StepDir) || rec.StepDir == kAnyHeading)
                    << name << ": heading of step " << step << ", jet " << jet;
                EXPECT_GE(rec.StepCountInit, 1) << name << ": count of step " << step << ", jet " << jet;
                headings.insert(rec.StepDir);
            }
        }
    }
    const std::set<float> everyHeading{0, 1, 2, 3, 4, 5, 6, 7, 128};
    EXPECT_EQ(headings, everyHeading);
}

TEST(FormationFileTest, EveryFormationFliesToItsEnd) {
    WorldRig probe;
    probe.services.programFolder = ProgramFolder();
    probe.world.LoadSequences();
    const int count = probe.world.Formations.Count();
    ASSERT_GT(count, 0);
    for (int f = 0; f < count; ++f) {
        WorldRig rig(1024, 768);
        rig.services.programFolder = ProgramFolder();
        rig.world.LoadSequences();
        // The jets' frames, the draw of formation f, then plenty for the turns
        // of heading 128 and the placement at the end.
        rig.TouchAll();
        rig.random.Queue({(f + 0.5f) / static_cast<float>(count)});
        rig.random.Queue(std::vector<float>(200, 0.3f));
        rig.world.StartSequence();
        ASSERT_EQ(rig.world.Formations.SeqCur, f);
        int ticks = 1;
        while (rig.world.SequenceRunning != 0 && ticks < 40000) {
            rig.world.AllPlaneMove();
            ++ticks;
        }
        EXPECT_EQ(rig.world.SequenceRunning, 0) << rig.world.Formations.SeqName[f];
        EXPECT_EQ(rig.world.LastPlane, 3) << rig.world.Formations.SeqName[f];
        EXPECT_EQ(rig.services.eventerIntervals, std::vector<int32_t>{1}) << rig.world.Formations.SeqName[f];
    }
}

struct Screen {
    int16_t w, h;
};

std::ostream& operator<<(std::ostream& out, const Screen& screen) { return out << screen.w << "x" << screen.h; }

// The jet's 200 x 200 cell shows some of itself on the screen.
bool OnScreen(const Plane& plane, Screen screen) {
    return plane.X > -kJetCell && plane.X < screen.w && plane.Y > -kJetCell && plane.Y < screen.h;
}

// Where each jet of a flight has been: it may come onto the screen once and
// leave it once, never come back.
struct Sightings {
    std::vector<bool> shown, left, back;

    explicit Sightings(int jets) : shown(jets), left(jets), back(jets) {}
    void Look(World& world, Screen screen) {
        for (size_t jet = 0; jet < shown.size(); ++jet) {
            const bool on = OnScreen(world.Planes[static_cast<int>(jet)], screen);
            back[jet] = back[jet] || (on && left[jet]);
            left[jet] = left[jet] || (!on && shown[jet]);
            shown[jet] = shown[jet] || on;
        }
    }
};

// Appended piece by piece: a literal added to a number's text is, to gcc 12 at -O3, an
// overlapping copy (-Wrestrict).
std::string Jets(const std::vector<bool>& which) {
    std::string jets;
    for (size_t jet = 0; jet < which.size(); ++jet)
        if (which[jet]) jets.append(" ").append(std::to_string(jet));
    return jets;
}

// The values the jets' own choices draw: each the same, or taking turns.
const std::vector<std::vector<float>> kChoices = {{0.3f}, {0.7f}, {0.8f}, {0.05f, 0.3f, 0.7f, 0.8f}};

bool ChoosesHeadings(const FormationTables& tables, int formation) {
    for (int jet = 0; jet <= tables.LastJet(formation); ++jet)
        for (int step = 0; step <= tables.LastStep(formation); ++step)
            if (tables.SeqStep(formation, jet, step).StepDir == kAnyHeading) return true;
    return false;
}

class ShippedFormationsOnScreen : public ::testing::TestWithParam<Screen> {};

// Every formation, from every heading the jets may be flying when it starts,
// and with every way the jets can choose where a step lets them: when it ends
// and the jets are placed afresh, none of them is on the screen to vanish, and
// none has flown off and come back in.
TEST_P(ShippedFormationsOnScreen, EveryFormationEndsWithItsJetsOffTheScreen) {
    const Screen screen = GetParam();
    WorldRig probe(screen.w, screen.h);
    probe.services.programFolder = ProgramFolder();
    probe.world.LoadSequences();
    const FormationTables& shipped = probe.world.Formations;
    ASSERT_GT(shipped.Count(), 0);
    for (int f = 0; f < shipped.Count(); ++f) {
        const int lastJet = shipped.LastJet(f);
        const auto choices = ChoosesHeadings(shipped, f) ? kChoices : std::vector<std::vector<float>>{kChoices[0]};
        for (float heading = 0; heading < 8; ++heading) {
            for (const std::vector<float>& choice : choices) {
                SCOPED_TRACE(shipped.SeqName[f] + " from heading " + std::to_string(static_cast<int>(heading)) +
                             ", choices from " + std::to_string(choice[0]));
                WorldRig rig(screen.w, screen.h);
                rig.services.programFolder = ProgramFolder();
                rig.world.LoadSequences();
                // Only where the jets fly counts here: a work buffer of one pixel
                // keeps the drawing, which is tested elsewhere, from costing time.
                rig.work = Surface(1, 1);
                rig.TouchAll();
                for (int jet = 0; jet <= lastJet; ++jet) rig.Put(jet, 0, 0, heading);
                rig.random.Queue({(f + 0.5f) / static_cast<float>(shipped.Count())});
                std::vector<float> draws;
                while (draws.size() < 400) draws.insert(draws.end(), choice.begin(), choice.end());
                rig.random.Queue(draws);

                Sightings sightings(lastJet + 1);
                rig.world.StartSequence();
                ASSERT_EQ(rig.world.Formations.SeqCur, f);
                // The frame before the tick that ends the formation is the last that shows it.
                std::vector<bool> onAtEnd(static_cast<size_t>(lastJet + 1));
                for (int ticks = 0; rig.world.SequenceRunning != 0 && ticks < 10000; ++ticks) {
                    sightings.Look(rig.world, screen);
                    for (int jet = 0; jet <= lastJet; ++jet) onAtEnd[jet] = OnScreen(rig.world.Planes[jet], screen);
                    rig.world.AllPlaneMove();
                }
                ASSERT_EQ(rig.world.SequenceRunning, 0);
                EXPECT_EQ(Jets(onAtEnd), "") << "on the screen when the formation ends";
                EXPECT_EQ(Jets(sightings.back), "") << "flew off the screen and back in";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, ShippedFormationsOnScreen,
                         ::testing::Values(Screen{1024, 768}, Screen{1366, 768}, Screen{1920, 1080},
                                           Screen{2560, 1440}, Screen{3840, 2160}, Screen{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace vorlan
