/*
 * Tests how Settings are loaded from and saved to the registry: the defaults an empty registry
 * gives, the exact names and order of a saved record, how stored texts are parsed, the ranges
 * values are pulled into, the ordering of event starts, and what a failed save reports. Numbers
 * are saved with a leading space or minus sign; digit strings such as EventProbs and CommEna have
 * none. Each fixture and helper uses its own temporary registry file, so cases cannot see one
 * another's writes.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <regex>

#include "core/settings.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "support/default_values.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

class SettingsRecord : public ::testing::Test {
protected:
    void Store(const std::string& name, const std::string& text, const char* key = kSettingsKey) {
        registry.SetRegValue(HKEY_CURRENT_USER, key, name, text);
    }
    // Writes a DWORD directly through RegistryFile, since SetRegValue stores text.
    void StoreDword(const std::string& name, uint32_t number, const char* key) {
        HKEY handle = 0;
        file.RegCreateKeyA(HKEY_CURRENT_USER, key, &handle);
        file.RegSetValueExA(handle, name, REG_DWORD, reinterpret_cast<const uint8_t*>(&number), 4);
        file.RegCloseKey(handle);
    }
    std::string Stored(const std::string& name) {
        return registry.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, "<missing>").text();
    }
    Settings Loaded() {
        Settings settings;
        LoadSettings(settings, registry);
        return settings;
    }

    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
};

TEST_F(SettingsRecord, AnEmptyRegistryGivesEveryDefault) {
    const Settings s = Loaded();
    EXPECT_EQ(s.PlaneNum, 3);
    EXPECT_EQ(s.TimeInt, 1);
    EXPECT_EQ(s.PlaneDist, 25);
    EXPECT_EQ(s.EventInt, 6000);
    EXPECT_EQ(s.BkWavEna, 0);
    EXPECT_EQ(s.ThWavEna, 1);
    EXPECT_EQ(s.EnaTh, 1);
    EXPECT_EQ(s.Step, 4);
    EXPECT_EQ(s.ShootLength, 20);
    EXPECT_EQ(s.ShootSpeed, 7);
    EXPECT_EQ(s.ShootProb, 10);
    EXPECT_EQ(s.DisplayStat, 1);
    EXPECT_EQ(s.ShootUponContact, 1);
    EXPECT_EQ(s.HitValue, 10);
    EXPECT_EQ(s.KillValue, 10);
    EXPECT_EQ(s.HitPenalty, 200);
    EXPECT_EQ(s.EnaShot, 1);
    EXPECT_EQ(s.ExWavEna, 1);
    EXPECT_EQ(s.AG2AApro, 20);
    EXPECT_EQ(s.EventProbs, (std::array<float, 4>{0, 1, 2, 4}));
    // Index -1 is the local user's entry, named and enabled; partners 0 to 8 start unnamed and
    // disabled.
    EXPECT_EQ(s.IPname[-1], " ------ Me ------");
    EXPECT_EQ(s.CommEna[-1], 1);
    for (int k = 0; k <= 8; ++k) {
        EXPECT_EQ(s.IPname[k], "");
        EXPECT_EQ(s.CommEna[k], 0);
    }
    EXPECT_EQ(s.BKWav, "Planes.Wav");
    EXPECT_EQ(s.ThunderWav, "Thunder.Wav");
    EXPECT_EQ(s.ExplodWav, "Explode.Wav");
    EXPECT_EQ(s.ScreenSaveUsePassword, 0);
    EXPECT_EQ(s.SeqFileName, "VorlanSS.ini");
}

TEST_F(SettingsRecord, SavingTheDefaultsWritesThe33ValuesExactly) {
    Settings s = Loaded();
    EXPECT_EQ(SaveSettings(s, registry), std::nullopt);

    const auto& values = testing::kDefaultValues;
    for (const auto& [name, text] : values) EXPECT_EQ(Stored(name), text) << name;

    // Exactly these, in the order they were written.
    const std::string saved = testing::ReadFile(file.path());
    std::vector<std::string> names;
    // Each value line of the saved file starts with its quoted name and an equals sign; the regex
    // collects those names in file order to compare with kDefaultValues.
    const std::regex valueLine(R"re(^"([^"]*)"=)re", std::regex::multiline);
    for (auto it = std::sregex_iterator(saved.begin(), saved.end(), valueLine); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    ASSERT_EQ(names.size(), std::size(values));
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], values[i].first);

    EXPECT_EQ(Loaded(), s);
}

TEST_F(SettingsRecord, AChangedRecordSurvivesSavingAndLoading) {
    Settings s = Loaded();
    s.PlaneNum = 8;
    s.TimeInt = 10;
    s.EventInt = 20000;
    s.BkWavEna = 1;
    s.EventProbs = {0, 3, 5, 9};
    s.IPname[0] = "host-a";
    s.IPname[8] = "10.0.0.8";
    s.CommEna[0] = 1;
    s.CommEna[8] = 1;
    s.ExplodWav = "Boom.Wav";
    EXPECT_EQ(SaveSettings(s, registry), std::nullopt);
    // EventProbs is saved as the digits of slots 1 to 3, and CommEna as one digit per partner 0 to
    // 8.
    EXPECT_EQ(Stored("EventProbs"), "359");
    EXPECT_EQ(Stored("CommEna"), "100000001");
    Settings expected = s;
    expected.CommEnaStr = "100000001";  // the mirror is refreshed by loading only
    EXPECT_EQ(Loaded(), expected);
}

// ShootProb rounds half to even, 12.5 to 12 and 13.5 to 14, while PlaneNum keeps its fraction;
// text not starting with a number reads as 0, and leading spaces before a number are skipped.
TEST_F(SettingsRecord, StoredTextsAreReadByTheirRules) {
    const struct {
        const char* name;
        const char* text;
        std::function<bool(const Settings&)> holds;
        const char* what;
    } cases[] = {
        // A missing or foreign digit reads as 0, which then takes the first free start (see the ordering below).
        {"EventProbs", "12", [](auto& s) { return s.EventProbs == std::array<float, 4>{0, 1, 2, 3}; }, "short"},
        {"EventProbs", "1234", [](auto& s) { return s.EventProbs == std::array<float, 4>{0, 1, 2, 3}; }, "long"},
        {"EventProbs", "1x3", [](auto& s) { return s.EventProbs == std::array<float, 4>{0, 1, 2, 3}; }, "letter"},
        {"CommEna", "1", [](auto& s) { return s.CommEna[0] == 1 && s.CommEna[1] == 0 && s.CommEna[8] == 0; }, "one"},
        {"CommEna", "001000000", [](auto& s) { return s.CommEna[2] == 1 && s.CommEna[0] == 0 && s.CommEna[3] == 0; },
         "third"},
        {"ShootProb", "12.5", [](auto& s) { return s.ShootProb == 12; }, "half down"},
        {"ShootProb", "13.5", [](auto& s) { return s.ShootProb == 14; }, "half up"},
        {"PlaneNum", "2.5", [](auto& s) { return s.PlaneNum == 2.5f; }, "single kept"},
        {"HitValue", "ten", [](auto& s) { return s.HitValue == 0; }, "letter gives 0"},
        {"KillValue", "", [](auto& s) { return s.KillValue == 0; }, "empty gives 0"},
        {"TimeInt", "  7 ms", [](auto& s) { return s.TimeInt == 7; }, "leading number"},
        {"IPname 3", "host \"b\"", [](auto& s) { return s.IPname[3] == "host \"b\""; }, "name"},
    };
    // Each case gets a fresh registry holding only its one value, so every other setting takes its
    // default.
    for (const auto& c : cases) {
        testing::TempDir fresh;
        RegistryFile freshFile(fresh / "registry.reg");
        Registry freshRegistry(freshFile);
        freshRegistry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, c.name, c.text);
        Settings s;
        LoadSettings(s, freshRegistry);
        EXPECT_TRUE(c.holds(s)) << c.what;
        // HitValue must stay at its default 10 in every case that stores another name.
        EXPECT_EQ(s.HitValue == 10, std::string(c.name) != "HitValue") << "a missing HitValue gives 10";
    }
}

// Loads a registry holding one stored text, saves the record again and gives
// what was saved under that name: the value the record took.
std::string RoundTrip(const std::string& name, const std::string& text) {
    // A registry of its own per call, so the saved text comes only from the single stored one.
    testing::TempDir dir;
    RegistryFile file(dir / "registry.reg");
    Registry registry(file);
    registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, text);
    Settings s;
    LoadSettings(s, registry);
    EXPECT_EQ(SaveSettings(s, registry), std::nullopt);
    return registry.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, "<missing>").text();
}

// Loading clamps: PlaneNum 12 becomes 8 and -5 becomes -1, ShootLength 0 becomes 5, EventInt 0
// becomes 1000 and 1e9 becomes 20000, a nonzero CommEna digit becomes 1, and nonzero fractions of
// the sound flags become 1.
TEST(SettingsGuards, ValuesNoDialogCouldStoreAreBroughtIntoRange) {
    const struct { const char* name; std::string text; const char* kept; } cases[] = {
        {"PlaneNum", "12", " 8"},        {"PlaneNum", "8.4", " 8"},       {"PlaneNum", "-5", "-1"},
        {"PlaneNum", "2.5", " 2.5"},     {"ShootLength", "99999", " 50"}, {"ShootLength", "0", " 5"},
        {"HitPenalty", "-40000", " 1"},  {"EventInt", "0", " 1000"},      {"EventInt", "1e9", " 20000"},
        {"EventInt", "6500", " 6500"},   {"Step", "1e999", " 15"},        {"TimeInt", "0", " 1"},
        {"TimeInt", "1.5", " 1.5"},      {"ShootSpeed", "-3", " 1"},      {"AG2AApro", "250", " 100"},
        {"EnaShot", "-1", "-1"},         {"DisplayStat", "5", " 1"},      {"DisplayStat", "0.4", " 0.4"},
        {"ExWavEna", "0", " 0"},         {"HitValue", "-7", " 0"},        {"KillValue", "100", " 100"},
        {"CommEna", "500000000", "100000000"}, {"EventProbs", "999", "789"},
        {"HitPenalty", "0." + std::string(400, '0') + "1", " 1"},  {"BkWavEna", "0.4", " 1"},
        {"ThWavEna", "-0.2", " 1"},     {"EnaTh", "0.5", " 1"},          {"ExWavEna", "1.5", " 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.name, c.text), c.kept) << c.name << " stored as " << c.text;
}

// The three flags that are read rounded keep what was stored, so that a 0.5 is off wherever it is
// read; beyond -1..1 every reading gives on, and there they are kept as -1 or 1.
TEST(SettingsGuards, FlagsReadRoundedKeepTheirStoredValue) {
    // 1.5 and 1e999 come back as 1 and -7 as -1, while 0.5, -0.5 and 0.6 are kept exactly.
    const struct { const char* name; const char* text; const char* kept; } cases[] = {
        {"DisplayStat", "0.5", " 0.5"},      {"DisplayStat", "1.5", " 1"},       {"DisplayStat", "0", " 0"},
        {"EnaShot", "0.5", " 0.5"},          {"EnaShot", "-0.5", "-0.5"},        {"EnaShot", "1e999", " 1"},
        {"ShootUponContact", "0.5", " 0.5"}, {"ShootUponContact", "0.6", " 0.6"}, {"ShootUponContact", "-7", "-1"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip(c.name, c.text), c.kept) << c.name << " stored as " << c.text;
}

// Every event keeps a number of its own, or the advanced dialog would accept no start at all.
TEST(SettingsGuards, EventStartsOutOfOrderAreSortedAndPushedApart) {
    // Colliding starts are pushed apart, upward where there is room (114 to 124) and downward at
    // the top (998 to 789); 99 reads as 9, 9 and 0 and comes out as 189.
    const struct { const char* text; const char* kept; } cases[] = {
        {"124", "124"}, {"531", "135"}, {"159", "159"}, {"114", "124"}, {"000", "123"},
        {"99", "189"},  {"998", "789"}, {"0", "123"},   {"321x", "123"}, {"", "123"},
    };
    for (const auto& c : cases) EXPECT_EQ(RoundTrip("EventProbs", c.text), c.kept) << c.text;
}

TEST_F(SettingsRecord, ASaveThatCannotBeWrittenSaysWhyAndLosesNothingStored) {
    Settings s = Loaded();
    Store("PlaneNum", " 5");
    const std::string before = testing::ReadFile(file.path());
    RegistryFile blocked(dir / "registry.reg" / "inside");  // a file stands where a folder should be
    Registry blockedRegistry(blocked);
    // A failed save returns the file it could not write and the reason text.
    const std::optional<WriteFailure> failure = SaveSettings(s, blockedRegistry);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->file, blocked.path());
    EXPECT_EQ(failure->reason, "Not a directory");
    // The registry file written earlier is left byte for byte as it was.
    EXPECT_EQ(testing::ReadFile(file.path()), before);
}

TEST_F(SettingsRecord, DigitSlotsOutsideZeroToNineAreStoredAsTheNearestDigit) {
    Settings s = Loaded();
    // Slots 1 to 3 hold -2, 2.6 and 12 and are saved as 0, 3 and 9; CommEna slot 4 set to 7 is
    // saved as 1.
    s.EventProbs = {0, -2, 2.6f, 12};
    s.CommEna[4] = 7;
    EXPECT_EQ(SaveSettings(s, registry), std::nullopt);
    EXPECT_EQ(Stored("EventProbs"), "039");
    EXPECT_EQ(Stored("CommEna"), "000010000");
}

TEST_F(SettingsRecord, ThePasswordFlagIsReadAsTextOrAsANumber) {
    // With nothing stored the flag is 0; the text "1" and DWORDs 1 and 0 under the desktop key
    // read as those numbers.
    EXPECT_EQ(Loaded().ScreenSaveUsePassword, 0);
    Store("ScreenSaveUsePassword", "1", kDesktopKey);
    EXPECT_EQ(Loaded().ScreenSaveUsePassword, 1);
    StoreDword("ScreenSaveUsePassword", 1, kDesktopKey);
    EXPECT_EQ(Loaded().ScreenSaveUsePassword, 1);
    StoreDword("ScreenSaveUsePassword", 0, kDesktopKey);
    EXPECT_EQ(Loaded().ScreenSaveUsePassword, 0);
}

TEST_F(SettingsRecord, ANumberOfAnotherTypeIsTakenAsThatNumber) {
    StoreDword("ShootProb", 30, kSettingsKey);
    EXPECT_EQ(Loaded().ShootProb, 30);
}

TEST_F(SettingsRecord, DefaultsClearThePartnersAndTheEventRanges) {
    Settings s = Loaded();
    s.IPname[2] = "x";
    s.CommEna[2] = 1;
    s.EventProbs = {0, 5, 6, 7};
    // SetDefaults clears partner 2's name and enable and resets the event starts to 1, 2 and 4, as
    // the saved texts show.
    SetDefaults(s);
    EXPECT_EQ(SaveSettings(s, registry), std::nullopt);
    EXPECT_EQ(Stored("IPname 2"), "");
    EXPECT_EQ(Stored("CommEna"), "000000000");
    EXPECT_EQ(Stored("EventProbs"), "124");
}

}  // namespace
}  // namespace vorlan
