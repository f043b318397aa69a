#include "shell/settings_storage.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <variant>

#include "core/numbers.h"
#include "shell/registry.h"

namespace vorlan {

namespace {

using FloatSetting = float Settings::*;
using Int16Setting = int16_t Settings::*;

// How a stored number is made fit for use.
enum class Rule {
    Range,         // brought into the range the settings dialog can give it
    NonZeroFlag,   // read as on when non-zero everywhere: kept as 1 or 0
    RoundedFlag,   // read as on when it rounds to non-zero: kept as stored, so a 0.5 stays off
};

struct NumberSetting {
    const char* name;
    std::variant<FloatSetting, Int16Setting> member;
    double low = 0;
    double high = 1;
    Rule rule = Rule::Range;
};

NumberSetting Number(const char* name, FloatSetting member, double low, double high) {
    return {name, member, low, high, Rule::Range};
}
NumberSetting Number(const char* name, Int16Setting member, double low, double high) {
    return {name, member, low, high, Rule::Range};
}
NumberSetting Flag(const char* name, FloatSetting member) { return {name, member, 0, 1, Rule::NonZeroFlag}; }
// Beyond -1..1 every reading of such a flag gives on, as -1 and 1 do; there it is brought back
// to them, so that no infinity reaches the file.
NumberSetting RoundedFlag(const char* name, FloatSetting member) { return {name, member, -1, 1, Rule::RoundedFlag}; }

const NumberSetting kNumberSettings[] = {
    Number("PlaneNum", &Settings::PlaneNum, -1, 8),
    Number("TimeInt", &Settings::TimeInt, 1, 10),
    Number("PlaneDist", &Settings::PlaneDist, 0, 50),
    Number("EventInt", &Settings::EventInt, 1000, 20000),
    Flag("BkWavEna", &Settings::BkWavEna),
    Flag("ThWavEna", &Settings::ThWavEna),
    Flag("EnaTh", &Settings::EnaTh),
    Number("Step", &Settings::Step, 1, 15),
    Number("ShootLength", &Settings::ShootLength, 5, 50),
    Number("ShootSpeed", &Settings::ShootSpeed, 1, 15),
    Number("ShootProb", &Settings::ShootProb, 1, 100),
    RoundedFlag("DisplayStat", &Settings::DisplayStat),
    RoundedFlag("ShootUponContact", &Settings::ShootUponContact),
    Number("HitValue", &Settings::HitValue, 0, 100),
    Number("KillValue", &Settings::KillValue, 0, 100),
    Number("HitPenalty", &Settings::HitPenalty, 1, 250),
    RoundedFlag("EnaShot", &Settings::EnaShot),
    Flag("ExWavEna", &Settings::ExWavEna),
    Number("AG2AApro", &Settings::AG2AApro, 0, 100),
};

// Loading reads in the table's order; saving writes in this one.
const char* const kSaveOrder[] = {
    "PlaneNum", "TimeInt",     "PlaneDist", "EventInt", "BkWavEna",         "ThWavEna", "ShootLength",
    "ShootSpeed", "ShootProb", "EnaShot",   "ExWavEna", "AG2AApro",         "Step",     "DisplayStat",
    "ShootUponContact", "HitValue", "KillValue", "HitPenalty", "EnaTh",
};

const NumberSetting& Find(std::string_view name) {
    return *std::find_if(std::begin(kNumberSettings), std::end(kNumberSettings),
                         [&](const NumberSetting& setting) { return name == setting.name; });
}

double Read(const Settings& settings, const NumberSetting& setting) {
    return std::visit([&](auto member) { return static_cast<double>(settings.*member); }, setting.member);
}

// A value the dialogs could never have stored (only a hand-edited registry holds
// one) is brought into the dialog's range, so nothing downstream sees it.
double Sanitised(const NumberSetting& setting, double value) {
    if (setting.rule == Rule::NonZeroFlag) return value != 0 ? 1 : 0;
    return std::clamp(value, setting.low, setting.high);
}

void Write(Settings& settings, const NumberSetting& setting, double value) {
    value = Sanitised(setting, value);
    if (const auto* single = std::get_if<FloatSetting>(&setting.member))
        settings.**single = static_cast<float>(value);
    else
        settings.*std::get<Int16Setting>(setting.member) = NearestInt16(value);
}

std::string GetText(Registry& registry, const char* key, const std::string& name, const std::string& current) {
    return registry.GetRegValue(HKEY_CURRENT_USER, key, name, current).text();
}

double GetNumber(Registry& registry, const char* key, const std::string& name, double current) {
    return LeadingNumber(GetText(registry, key, name, Str(current)));
}

// One digit per slot; a character that is not a digit, or a missing one, gives 0.
float DigitAt(const std::string& digits, size_t position) {
    if (position >= digits.size()) return 0;
    const char c = digits[position];
    return c >= '0' && c <= '9' ? static_cast<float>(c - '0') : 0;
}

// A slot that is not a whole number 0..9 cannot be kept in one character; it
// is stored as the nearest digit.
std::string DigitOf(float value) {
    return Digits(std::clamp(Nearest(value), 0.0, 9.0));
}

std::string IPnameValue(int partner) { return "IPname " + std::to_string(partner); }

// Every event needs a number of its own, or the advanced dialog accepts no value at all: the
// three starts are put in order and pushed apart inside 1..9.
void OrderEventStarts(std::array<float, 4>& EventProbs) {
    std::array<float, 3> starts{EventProbs[1], EventProbs[2], EventProbs[3]};
    std::sort(starts.begin(), starts.end());
    starts[0] = std::max(starts[0], 1.0f);
    starts[1] = std::max(starts[1], starts[0] + 1);
    starts[2] = std::min(std::max(starts[2], starts[1] + 1), 9.0f);
    starts[1] = std::min(starts[1], starts[2] - 1);
    starts[0] = std::min(starts[0], starts[1] - 1);
    std::copy(starts.begin(), starts.end(), EventProbs.begin() + 1);
}

void LoadFromSnapshot(Settings& s, Registry& registry) {
    SetDefaults(s);
    for (const NumberSetting& setting : kNumberSettings)
        Write(s, setting, GetNumber(registry, kSettingsKey, setting.name, Read(s, setting)));

    s.EventProbsStr = GetText(registry, kSettingsKey, "EventProbs", s.EventProbsStr);
    for (int i = 1; i <= 3; ++i) s.EventProbs[i] = DigitAt(s.EventProbsStr, i - 1);
    OrderEventStarts(s.EventProbs);

    for (int k = 0; k <= 8; ++k) s.IPname[k] = GetText(registry, kSettingsKey, IPnameValue(k), s.IPname[k]);

    s.CommEnaStr = GetText(registry, kSettingsKey, "CommEna", s.CommEnaStr);
    for (int k = 0; k <= 8; ++k) s.CommEna[k] = DigitAt(s.CommEnaStr, k) != 0 ? 1 : 0;

    s.BKWav = GetText(registry, kSettingsKey, "BKWav", s.BKWav);
    s.ThunderWav = GetText(registry, kSettingsKey, "ThunderWav", s.ThunderWav);
    s.ExplodWav = GetText(registry, kSettingsKey, "ExplodWav", s.ExplodWav);

    s.ScreenSaveUsePassword = static_cast<float>(GetNumber(registry, kDesktopKey, "ScreenSaveUsePassword", 0));
}

void SaveEveryValue(Settings& s, Registry& registry) {
    auto set = [&](const std::string& name, const std::string& value) {
        registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, value);
    };
    for (const char* name : kSaveOrder) set(name, Str(Read(s, Find(name))));

    s.EventProbsStr = DigitOf(s.EventProbs[1]) + DigitOf(s.EventProbs[2]) + DigitOf(s.EventProbs[3]);
    set("EventProbs", s.EventProbsStr);

    for (int k = 0; k <= 8; ++k) set(IPnameValue(k), s.IPname[k]);

    std::string commEna;
    for (int k = 0; k <= 8; ++k) commEna += s.CommEna[k] != 0 ? '1' : '0';
    set("CommEna", commEna);

    set("BKWav", s.BKWav);
    set("ThunderWav", s.ThunderWav);
    set("ExplodWav", s.ExplodWav);
}

}  // namespace

// One reading of the file serves every value.
void LoadSettings(Settings& settings, Registry& registry) {
    registry.ReadAtOnce([&] { LoadFromSnapshot(settings, registry); });
}

// All values reach the file in one replacement, so a save cut short leaves the old settings whole.
std::optional<WriteFailure> SaveSettings(Settings& settings, Registry& registry) {
    return registry.WriteAtOnce([&] { SaveEveryValue(settings, registry); });
}

}  // namespace vorlan
