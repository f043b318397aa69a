// The 33 values a save of the default settings writes, in the order it writes them.
#pragma once

#include <utility>

namespace vorlan::testing {

// Numbers are written with a leading space, but EventProbs, CommEna and the file names have none.
// Each of the nine IPname keys carries its slot after a space and saves as empty. CommEna has one
// digit for each of those nine slots.
inline constexpr std::pair<const char*, const char*> kDefaultValues[] = {
    {"PlaneNum", " 3"},    {"TimeInt", " 1"},      {"PlaneDist", " 25"},      {"EventInt", " 6000"},
    {"BkWavEna", " 0"},    {"ThWavEna", " 1"},     {"ShootLength", " 20"},    {"ShootSpeed", " 7"},
    {"ShootProb", " 10"},  {"EnaShot", " 1"},      {"ExWavEna", " 1"},        {"AG2AApro", " 20"},
    {"Step", " 4"},        {"DisplayStat", " 1"},  {"ShootUponContact", " 1"}, {"HitValue", " 10"},
    {"KillValue", " 10"},  {"HitPenalty", " 200"}, {"EnaTh", " 1"},           {"EventProbs", "124"},
    {"IPname 0", ""},      {"IPname 1", ""},       {"IPname 2", ""},          {"IPname 3", ""},
    {"IPname 4", ""},      {"IPname 5", ""},       {"IPname 6", ""},          {"IPname 7", ""},
    {"IPname 8", ""},      {"CommEna", "000000000"}, {"BKWav", "Planes.Wav"}, {"ThunderWav", "Thunder.Wav"},
    {"ExplodWav", "Explode.Wav"},
};

}  // namespace vorlan::testing
