// The formation file, whatever its text: the load ends, keeps at most 20
// formations, and every formation kept lies within the tables, so flying it
// reads no step or start point outside them.
#include <sstream>

#include "core/numbers.h"
#include "fuzz_check.h"
#include "world/formation_file.h"
#include "world/formation_items.h"

namespace vorlan::fuzz {
namespace {

constexpr int16_t kScreenW = 1024;
constexpr int16_t kScreenH = 768;

void CheckFormation(const FormationTables& tables, int formation) {
    // As read, before the tables' own clamping.
    const double lastJet = Nearest(tables.SeqLastPoint[formation]);
    const double lastStep = Nearest(tables.SeqLastStep[formation]);
    Require(lastJet >= 0 && lastJet < FormationTables::kJets, "a formation flies jets 0..9");
    Require(lastStep >= 0 && lastStep <= FormationTables::kLastStep, "a formation has steps 0..100");
    Require(tables.SeqName[formation].size() <= FormationItems::kLongestItem, "a name is one item");
    for (int jet = 0; jet <= tables.LastJet(formation); ++jet)
        for (int step = FormationTables::kLeadIn; step <= tables.LastStep(formation); ++step) {
            const SeqStepRec& rec = tables.SeqStep(formation, jet, step);
            Require(rec.StepCount == rec.StepCountInit, "a count read is the count to start from");
        }
}

}  // namespace
}  // namespace vorlan::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace vorlan;
    using namespace vorlan::fuzz;
    std::istringstream file{std::string(Text(data, size))};
    FormationTables tables;
    const FormationLoad load = ReadFormations(file, kScreenW, kScreenH, tables);
    Require(load.opened, "a text is read");
    Require(load.kept >= 0 && load.kept <= FormationTables::kLoadable, "at most 20 formations are kept");
    Require(tables.Count() == load.kept && tables.SeqLast == static_cast<float>(load.kept - 1),
            "the tables hold the formations kept");
    Require(!load.unread || load.kept == FormationTables::kLoadable, "the load stops early only when full");
    for (int formation = 0; formation < load.kept; ++formation) CheckFormation(tables, formation);
    return 0;
}
