// The shipped formation file, read by the saver's own loader: every record is
// whole and within the formation tables, and every formation flies to its end.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "world/formation_file.h"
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

}  // namespace
}  // namespace vorlan
