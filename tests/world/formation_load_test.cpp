/*
 * Checks how formation text read through LoadFormations or LoadSequences fills the world's
 * FormationTables. Each record holds a last jet, a last step, a quoted name, per-mille start
 * points that become pixels of the rig's screen, and heading and count pairs laid out by step and
 * then by jet. The cases cover layouts that break lines anywhere, how bounds and numbers are
 * rounded and held to 16 bits, the limit of twenty records, and how the end of the text is found.
 * They also cover a broken or refused record, a later load replacing an earlier one, finding the
 * file in the program's folder, and loading through InitTables.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "formation_text.h"

namespace vorlan {
namespace {

using testing::LoadFormations;
using testing::TempFolder;
using testing::UniformRecord;
using testing::WorldRig;

// Gives the kept names in order, up to Count(), so a case can state its whole result as one
// vector; a load that keeps nothing gives an empty vector.
std::vector<std::string> Names(const FormationTables& tables) {
    std::vector<std::string> names;
    for (int f = 0; f < tables.Count(); ++f) names.push_back(tables.SeqName[f]);
    return names;
}

// The expected heading and tick count of one jet in one step; dir is a float because StepDir is
// compared as read, fractions included.
struct StepRead {
    float dir;
    int16_t count;
};

// Jets 0..1, steps 0..2: 3 + 4 + 12 items, wherever the lines break.
TEST(LoadSequences, TheWorkedRecordOfNineteenItems) {
    // The same record written three ways: one part per line, all on one line, and with CRLF line
    // ends, leading blanks and breaks that split pairs. The comma inside the quoted name must
    // never split an item.
    const char* layouts[] = {
        "1, 2, \"Pair, close\"\n500, 500, 333, 333\n3, 5, 4, 6\n2, 0, 2, 1\n128, 7, 1, 8\n",
        "1,2,\"Pair, close\",500,500,333,333,3,5,4,6,2,0,2,1,128,7,1,8",
        "  1\r\n2\r\n\"Pair, close\"\r\n500\r\n500, 333\r\n333, 3\r\n5, 4, 6, 2, 0\r\n2, 1, 128, 7, 1,\r\n 8",
    };
    // By step, then by jet.
    const StepRead steps[3][2] = {{{3, 5}, {4, 6}}, {{2, 0}, {2, 1}}, {{128, 7}, {1, 8}}};
    for (const char* text : layouts) {
        WorldRig rig(1024, 768);
        const FormationLoad load = LoadFormations(rig, text);
        const FormationTables& tables = rig.world.Formations;
        EXPECT_EQ(load.kept, 1) << text;
        EXPECT_FALSE(load.incomplete || load.unread || load.refused) << text;
        EXPECT_EQ(tables.SeqLast, 0);
        EXPECT_EQ(tables.SeqName[0], "Pair, close");
        EXPECT_EQ(tables.LastJet(0), 1);
        EXPECT_EQ(tables.LastStep(0), 2);
        // 500 per mille of 1024 by 768 is exactly (512, 384); 333 per mille gives 340.992 and
        // 255.744, which become 340 and 255.
        EXPECT_EQ(tables.SeqStart[0][0].x, 512);
        EXPECT_EQ(tables.SeqStart[0][0].y, 384);
        EXPECT_EQ(tables.SeqStart[0][1].x, 340);
        EXPECT_EQ(tables.SeqStart[0][1].y, 255);
        for (int step = 0; step < 3; ++step)
            for (int jet = 0; jet < 2; ++jet) {
                // SeqStep takes formation, jet, step, in that order, while the expectation table
                // is indexed step first.
                const SeqStepRec& rec = tables.SeqStep(0, jet, step);
                EXPECT_EQ(rec.StepDir, steps[step][jet].dir) << "step " << step << ", jet " << jet;
                EXPECT_EQ(rec.StepCount, steps[step][jet].count) << "step " << step << ", jet " << jet;
                // Straight after a load, the initial count equals the count.
                EXPECT_EQ(rec.StepCountInit, steps[step][jet].count) << "step " << step << ", jet " << jet;
            }
    }
}

// Pixels are per mille times the screen size, taken down to the pixel at or below. For example,
// -100 of 1024 is -102.4, which becomes -103, and 1100 of 768 is 844.8, which becomes 844. Numbers
// are first held to 16 bits: 40000 becomes 32767, and 32767 times 1.024 is held to 32767 again;
// -40000 becomes -32768, and times 0.768 that is -25165.824, so -25166. 1e999 is held to 32767,
// and 32767 times 0.768 is 25165.056, so 25165.
TEST(LoadSequences, StartPointsInPerMilleBecomePixelsOfThisScreen) {
    const struct {
        int16_t screenW, screenH;
        const char *x, *y;
        int16_t px, py;
    } cases[] = {
        {1024, 768, "500", "500", 512, 384},
        {1024, 768, "333", "333", 340, 255},
        {1024, 768, "-100", "1100", -103, 844},  // off the screen: the pixel at or below
        {1024, 768, "1000", "0", 1024, 0},
        {800, 600, "999", "999", 799, 599},
        {1280, 1024, "500", "250", 640, 256},
        {1024, 768, "500.5", "501.5", 512, 385},  // read as whole numbers, halves to even
        {1024, 768, "7x", "7y", 7, 5},            // read as the number they start with
        // Beyond 16 bits, as read or as converted: held at the edge of the range.
        {1024, 768, "40000", "-40000", 32767, -25166},
        {1024, 768, "32000", "-32000", 32767, -24576},
        {1024, 768, "-32767", "1e999", -32768, 25165},
    };
    for (const auto& c : cases) {
        WorldRig rig(c.screenW, c.screenH);
        // A whole record for jet 0 and step 0: two start items, then one heading and one count.
        const std::string text = std::string("0, 0, \"P\", ") + c.x + ", " + c.y + ", 3, 1";
        ASSERT_EQ(LoadFormations(rig, text).kept, 1) << text;
        EXPECT_EQ(rig.world.Formations.SeqStart[0][0].x, c.px) << text;
        EXPECT_EQ(rig.world.Formations.SeqStart[0][0].y, c.py) << text;
    }
}

// The last jet and last step bound the loops rounded, halves to even; the
// record after shows that exactly the items of those loops were read.
TEST(LoadSequences, TheLastJetAndLastStepAreRoundedHalvesToEven) {
    // With halves to even, 2.5 becomes 2, 1.5 becomes 2, 99.5 becomes 100, and -0.5 becomes 0.
    const struct {
        const char *n, *m;
        int lastJet, lastStep;
    } cases[] = {
        {"2.5", "0.5", 2, 0}, {"1.5", "1.5", 2, 2}, {"0.4", "2.6", 0, 3},
        {"-0.5", "3", 0, 3},  {"9.4", "1", 9, 1},   {"3", "99.5", 3, 100},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        std::string text = std::string(c.n) + ", " + c.m + ", \"Odd\"\n";
        // Each jet has one start pair plus one pair for each step, so the record holds 2 ×
        // (lastJet + 1) × (lastStep + 2) items. For "2.5", "0.5" that is 2 × 3 × 2 = 12. If the
        // bounds were not rounded this way, the wrong number of items would be read and "Next"
        // would not land as the second record.
        for (int item = 0; item < 2 * (c.lastJet + 1) * (c.lastStep + 2); ++item) text += "1, ";
        text += UniformRecord("Next", 0, 0);
        const FormationLoad load = LoadFormations(rig, text);
        EXPECT_EQ(load.kept, 2) << c.n << ", " << c.m;
        EXPECT_EQ(rig.world.Formations.LastJet(0), c.lastJet) << c.n;
        EXPECT_EQ(rig.world.Formations.LastStep(0), c.lastStep) << c.m;
        EXPECT_EQ(rig.world.Formations.SeqName[1], "Next") << c.n << ", " << c.m;
    }
}

// "F0", "F1", ...: appended, as a literal added to a number's text is, to gcc 12 at -O3,
// an overlapping copy (-Wrestrict).
std::string RecordName(int r) { return std::string("F").append(std::to_string(r)); }

// Count records named F0, F1, …, each with jets 0..1 and steps 0..1.
std::string Records(int count) {
    std::string text;
    for (int r = 0; r < count; ++r) text += UniformRecord(RecordName(r), 1, 1);
    return text;
}

// The 21st record sets unread and is not kept. With no records, SeqLast is -1.
TEST(LoadSequences, AtMostTwentyFormationsAreRead) {
    const struct {
        int records, kept;
        bool unread;
    } cases[] = {{0, 0, false}, {1, 1, false}, {19, 19, false}, {20, 20, false}, {21, 20, true}, {25, 20, true}};
    for (const auto& c : cases) {
        WorldRig rig;
        const FormationLoad load = LoadFormations(rig, Records(c.records));
        EXPECT_EQ(load.kept, c.kept) << c.records;
        EXPECT_EQ(load.unread, c.unread) << c.records;
        EXPECT_EQ(rig.world.Formations.SeqLast, c.kept - 1) << c.records;
        for (int r = 0; r < c.kept; ++r) EXPECT_EQ(rig.world.Formations.SeqName[r], RecordName(r));
    }
}

// The end is looked for before each record only: trailing blank lines make no
// record, a record the file ends inside is dropped, and nothing after the
// 20th formation is read, not even a broken record.
TEST(LoadSequences, TheEndOfTheFileIsTestedOnlyBeforeARecord) {
    // "no line end at the end" is complete, with 2 start items and 2 step items. "a record cut
    // short" needs 4 start items and 8 step items but gives only 7, so it is dropped and marked
    // incomplete. After the 20th record nothing more is read, so the cut record there sets unread,
    // not incomplete.
    const struct {
        const char* what;
        std::string text;
        int kept;
        bool incomplete, unread;
    } cases[] = {
        {"trailing blank lines", Records(2) + "\r\n\r\n  \n", 2, false, false},
        {"no line end at the end", Records(1) + "0, 0, \"Last\", 1, 2, 3, 4", 2, false, false},
        {"a record cut short", Records(2) + "1, 1, \"Cut\", 1, 2, 3, 4, 5, 1, 5", 2, true, false},
        {"a cut record after the 20th", Records(20) + "1, 1, \"Cut\", 1", 20, false, true},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        const FormationLoad load = LoadFormations(rig, c.text);
        EXPECT_EQ(load.kept, c.kept) << c.what;
        EXPECT_EQ(load.incomplete, c.incomplete) << c.what;
        EXPECT_EQ(load.unread, c.unread) << c.what;
        EXPECT_EQ(rig.world.Formations.SeqLast, c.kept - 1) << c.what;
    }
}

// A broken file keeps every whole record that fits before the break, and
// reads the records after one that does not fit as they stand.
TEST(LoadSequences, ABrokenFileLosesOnlyWhatIsBroken) {
    // Last jet must round into 0..9 and last step into 0..100; otherwise the record is counted as
    // refused and is not kept. A refused record with bounds above the range still has its items
    // read, so "After" starts where it should. When the file ends inside those items, as with 1e9
    // or 1e999, the result is incomplete and no refusal is counted. A negative bound reads no
    // items at all.
    const std::string before = UniformRecord("Before", 1, 1);
    const std::string after = UniformRecord("After", 1, 1);
    const struct {
        const char* what;
        std::string text;
        std::vector<std::string> names;
        int refused;
        bool incomplete;
    } cases[] = {
        {"empty", "", {}, 0, false},
        {"blanks only", " \r\n\t\n", {}, 0, false},
        {"cut after the last jet", before + "3", {"Before"}, 0, true},
        {"cut after the name", before + "1, 1, \"Cut\"\n", {"Before"}, 0, true},
        {"cut in the start points", before + "1, 1, \"Cut\", 100, 200, 300", {"Before"}, 0, true},
        {"cut in the steps", before + "1, 0, \"Cut\", 1, 2, 3, 4, 5, 1, 5", {"Before"}, 0, true},
        {"last jet 10", before + UniformRecord("Ten", 10, 1) + after, {"Before", "After"}, 1, false},
        {"last jet 9.5", before + UniformRecord("Ten", 10, 0).replace(0, 2, "9.5") + after, {"Before", "After"}, 1,
         false},
        {"last jet -1", before + "-1, 4, \"None\"\n" + after, {"Before", "After"}, 1, false},
        {"last jet -7", before + "-7, -2, \"None\"\n" + after, {"Before", "After"}, 1, false},
        {"last step 101", before + UniformRecord("Long", 1, 101) + after, {"Before", "After"}, 1, false},
        {"last step -1", before + "1, -1, \"Short\", 1, 2, 3, 4\n" + after, {"Before", "After"}, 1, false},
        // Read past as far as the file goes: it ends inside them.
        {"huge last jet", before + "1e9, 1e9, \"Huge\", 1, 2\n" + after, {"Before"}, 0, true},
        {"endless last jet", before + "1e999, 0, \"Endless\", 1, 2\n" + after, {"Before"}, 0, true},
        {"unclosed quote, record cut short", before + "1, 1, \"Open, 1, 2, 3\n1, 2, 3, 4, 5\n", {"Before"}, 0, true},
        // An unclosed quote ends at the line end: the record goes on after it.
        {"unclosed quote", before + "1, 1, \"Open, wide\n1, 2, 3, 4\n5, 1, 5, 1\n5, 1, 5, 1\n" + after,
         {"Before", "Open, wide", "After"}, 0, false},
        // A number item that holds no number ends the reading, rather than
        // shifting every later item into the wrong place.
        {"a comment line between records", before + "; wide formations\n" + after, {"Before"}, 0, true},
        {"text for the last jet", "jets, 0, \"Junk\", 1, 2, 3, 4\n" + after, {}, 0, true},
        {"text for the last step", before + "1, steps, \"Junk\"\n" + after, {"Before"}, 0, true},
        {"a name without quotes", before + "1, 1, Pair, 1, 2, 3, 4\n" + after, {"Before"}, 0, true},
        {"an extra name", before + "1, 1, \"Pair\", \"Close\", 1, 2, 3, 4\n" + after, {"Before"}, 0, true},
        {"text in the start points", before + "1, 0, \"J\", 100, two hundred, 3, 4, 5, 1, 5, 1\n" + after,
         {"Before"}, 0, true},
        {"text for a heading", before + "0, 0, \"J\", 1, 2, up, 1\n" + after, {"Before"}, 0, true},
        {"an empty count", before + "0, 0, \"J\", 1, 2, 3,, 1\n" + after, {"Before"}, 0, true},
        {"text inside a refused record", before + "10, 0, \"Ten\", 1, two\n" + after, {"Before"}, 0, true},
        {"a comment line inside a record", before + UniformRecord("Bad", 1, 1).insert(29, "# spare\n") + after,
         {"Before"}, 0, true},
    };
    // Each case uses a fresh rig, so nothing from one case carries into the next.
    for (const auto& c : cases) {
        WorldRig rig;
        const FormationLoad load = LoadFormations(rig, c.text);
        const FormationTables& tables = rig.world.Formations;
        EXPECT_EQ(Names(tables), c.names) << c.what;
        EXPECT_EQ(load.refused, c.refused) << c.what;
        EXPECT_EQ(load.incomplete, c.incomplete) << c.what;
        // SeqLast is compared as a float. An empty name list gives -1.
        EXPECT_EQ(tables.SeqLast, static_cast<float>(c.names.size()) - 1) << c.what;
        // What was kept was kept whole.
        for (int f = 0; f < tables.Count(); ++f) EXPECT_EQ(tables.SeqStep(f, 1, 1).StepCountInit, 1) << c.what;
    }
}

// Counts hold 16 bits; headings are kept as read, for the turn to judge.
TEST(LoadSequences, StepValuesOffTheTablesAreHeldOrKept) {
    // Counts are rounded halves to even and held to the 16-bit range, so 2.5 becomes 2 and 99999
    // becomes 32767. Headings stay floats even when off the tables: 3.5, 9, -1, and 1e60
    // overflowing to infinity. Trailing text after a number is dropped, as with "2junk" and "7x".
    const struct {
        const char *heading, *count;
        float dir;
        int16_t stepCount;
    } cases[] = {
        {"3", "99999", 3, 32767},   {"3", "-99999", 3, -32768}, {"3", "2.5", 3, 2},
        {"3", "2junk", 3, 2},       {"9", "1", 9, 1},           {"-1", "1", -1, 1},
        {"3.5", "1", 3.5f, 1},      {"1e60", "1", INFINITY, 1}, {"7x", "1", 7, 1},
        {"128", "1e999", 128, 32767},
    };
    for (const auto& c : cases) {
        WorldRig rig;
        // One jet, one step, starting at (1, 2) per mille; only the heading and count change from
        // case to case.
        const std::string text = std::string("0, 0, \"S\", 1, 2, ") + c.heading + ", " + c.count;
        ASSERT_EQ(LoadFormations(rig, text).kept, 1) << text;
        const SeqStepRec& rec = rig.world.Formations.SeqStep(0, 0, 0);
        EXPECT_EQ(rec.StepDir, c.dir) << text;
        EXPECT_EQ(rec.StepCount, c.stepCount) << text;
        EXPECT_EQ(rec.StepCountInit, c.stepCount) << text;
    }
}

// Five records, then one: SeqName[1] being empty shows the old names are cleared, not just
// overwritten. The second record has heading 6 for every step, and an empty load leaves SeqLast at
// -1.
TEST(LoadSequences, ALoadReplacesWhatAnEarlierLoadHeld) {
    WorldRig rig;
    LoadFormations(rig, Records(5));
    LoadFormations(rig, UniformRecord("Only", 2, 0, 6, 9));
    const FormationTables& tables = rig.world.Formations;
    EXPECT_EQ(tables.SeqLast, 0);
    EXPECT_EQ(tables.SeqName[0], "Only");
    EXPECT_EQ(tables.SeqName[1], "");
    EXPECT_EQ(tables.SeqStep(0, 2, 0).StepDir, 6);
    LoadFormations(rig, "");
    EXPECT_EQ(tables.SeqLast, -1);
}

// LoadSequences reads the file named by settings.SeqFileName inside services.programFolder. A
// missing file, a folder with the file's name, an empty name, a folder that does not exist and an
// unknown program folder all leave nothing loaded.
TEST(LoadSequences, ReadsTheFileOfItsNameInTheProgramsFolder) {
    TempFolder folder;
    folder.Write("VorlanSS.ini", UniformRecord("Here", 1, 0) + UniformRecord("There", 0, 0));
    folder.Write("Other.ini", UniformRecord("Other", 0, 0));
    std::filesystem::create_directory(folder.path() / "Folder.ini");
    const struct {
        std::filesystem::path programFolder;
        std::string fileName;
        std::vector<std::string> names;
    } cases[] = {
        {folder.path(), "VorlanSS.ini", {"Here", "There"}},
        {folder.path(), "Other.ini", {"Other"}},
        {folder.path(), "Missing.ini", {}},
        {folder.path(), "Folder.ini", {}},  // not a file
        {folder.path(), "", {}},
        {folder.path() / "nowhere", "VorlanSS.ini", {}},
        {"", "VorlanSS.ini", {}},  // the program's folder is not known
    };
    for (const auto& c : cases) {
        WorldRig rig(1024, 768);
        rig.services.programFolder = c.programFolder;
        rig.settings.SeqFileName = c.fileName;
        // Setting SeqLast beforehand shows that a failed read still clears what was there.
        rig.world.Formations.SeqLast = 3;  // whatever was held before goes
        rig.world.LoadSequences();
        const FormationTables& tables = rig.world.Formations;
        EXPECT_EQ(tables.SeqLast, static_cast<float>(c.names.size()) - 1) << c.programFolder << " " << c.fileName;
        EXPECT_EQ(Names(tables), c.names) << c.programFolder << " " << c.fileName;
    }
    // With the rig's own file name, "Here" is read, so the default name is VorlanSS.ini. Its jet 1
    // starts at 100 per mille of 1024, which is 102.4, so 102, and 500 per mille of 768, which is
    // 384.
    WorldRig rig(1024, 768);
    rig.services.programFolder = folder.path();
    rig.world.LoadSequences();
    EXPECT_EQ(rig.world.Formations.SeqStart[0][1].x, 102);  // 100 per mille of 1024
    EXPECT_EQ(rig.world.Formations.SeqStart[0][1].y, 384);
}

// InitTables loads the formations and sets SequenceRunning to 0.
TEST(InitTables, LoadsTheFormationsOnceTheFlagIsCleared) {
    TempFolder folder;
    folder.Write("VorlanSS.ini", UniformRecord("Vee", 3, 2));
    WorldRig rig;
    rig.services.programFolder = folder.path();
    rig.world.SequenceRunning = -1;
    // Remaining() being 0 at the end requires InitTables to draw exactly these 21 values; any
    // extra or missing draw fails the test.
    rig.random.Queue({0.2f, 0.2f, 0.4f});
    rig.random.Queue(std::vector<float>(18, 0.2f));  // each jet's construction and frame
    rig.world.InitTables();
    EXPECT_EQ(rig.world.SequenceRunning, 0);
    EXPECT_EQ(rig.world.Formations.SeqLast, 0);
    EXPECT_EQ(rig.world.Formations.SeqName[0], "Vee");
    EXPECT_EQ(rig.random.Remaining(), 0u);
}

}  // namespace
}  // namespace vorlan
