#include "world/formation_file.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <system_error>

#include "core/numbers.h"
#include "world/formation_items.h"

namespace vorlan {

namespace {

enum class Record { Kept, Refused, Incomplete };

// A number as a single-precision float; beyond its range it goes to infinity
// rather than into an undefined conversion.
float Single(double value) {
    if (std::abs(value) > FLT_MAX) return static_cast<float>(std::copysign(HUGE_VAL, value));
    return static_cast<float>(value);
}

// A start coordinate: read as a 16-bit whole number of per-mille of the
// screen side, then the pixel at or below it, kept within 16 bits.
int16_t Pixels(double perMille, int16_t side) {
    return NearestInt16(IntegerPart(NearestInt16(perMille) / 1000.0 * side));
}

bool FitsTables(double lastJet, double lastStep) {
    return lastJet >= 0 && lastJet < FormationTables::kJets && lastStep >= 0 &&
           lastStep <= FormationTables::kLastStep;
}

// The items after the name: a start point per jet and a step per jet and
// step. Loops to a negative bound run no time.
double ItemsAfterName(double lastJet, double lastStep) {
    const double jets = std::max(lastJet + 1, 0.0);
    const double steps = std::max(lastStep + 1, 0.0);
    return jets == 0 ? 0 : 2 * jets * (1 + steps);
}

bool SkipNumbers(FormationItems& items, double count) {
    for (double i = 0; i < count; ++i)
        if (!items.NextNumber()) return false;
    return true;
}

class RecordReader {
public:
    RecordReader(FormationItems& items, int16_t screenW, int16_t screenH, FormationTables& tables)
        : items_(items), screenW_(screenW), screenH_(screenH), tables_(tables) {}

    // Reads one record into slot `slot`; what a refused or dropped record
    // wrote there is never read, as the slot is not counted.
    Record Read(int slot) {
        const auto lastJet = items_.NextNumber();
        const auto lastStep = items_.NextNumber();
        const auto name = items_.Next();
        if (!lastJet || !lastStep || !name) return Record::Incomplete;
        // Both are single precision, and rounded wherever they bound a loop.
        const float n = Single(*lastJet), m = Single(*lastStep);
        if (!FitsTables(Nearest(n), Nearest(m)))
            return SkipNumbers(items_, ItemsAfterName(Nearest(n), Nearest(m))) ? Record::Refused : Record::Incomplete;

        tables_.SeqLastPoint[slot] = n;
        tables_.SeqLastStep[slot] = m;
        tables_.SeqName[slot] = *name;
        return ReadStarts(slot) && ReadSteps(slot) ? Record::Kept : Record::Incomplete;
    }

private:
    bool ReadStarts(int slot) {
        for (int jet = 0; jet <= tables_.LastJet(slot); ++jet) {
            const auto x = items_.NextNumber();
            const auto y = items_.NextNumber();
            if (!x || !y) return false;
            tables_.SeqStart[slot][jet] = {Pixels(*x, screenW_), Pixels(*y, screenH_)};
        }
        return true;
    }

    // Step by step, and within a step jet by jet.
    bool ReadSteps(int slot) {
        for (int step = 0; step <= tables_.LastStep(slot); ++step)
            for (int jet = 0; jet <= tables_.LastJet(slot); ++jet) {
                const auto heading = items_.NextNumber();
                const auto count = items_.NextNumber();
                if (!heading || !count) return false;
                SeqStepRec& rec = tables_.SeqStep(slot, jet, step);
                rec.StepDir = Single(*heading);
                rec.StepCount = rec.StepCountInit = NearestInt16(*count);
            }
        return true;
    }

    FormationItems& items_;
    int16_t screenW_, screenH_;
    FormationTables& tables_;
};

}  // namespace

FormationLoad ReadFormations(std::istream& in, int16_t screenW, int16_t screenH, FormationTables& tables) {
    tables = FormationTables{};
    FormationItems items(in);
    RecordReader records(items, screenW, screenH, tables);
    FormationLoad load;
    load.opened = true;
    // The end is looked for only before a record: inside one it drops the record.
    while (!items.AtEnd()) {
        if (load.kept == FormationTables::kLoadable) {
            load.unread = true;
            break;
        }
        const Record record = records.Read(load.kept);
        if (record == Record::Incomplete) {
            load.incomplete = true;
            break;
        }
        if (record == Record::Kept) ++load.kept;
        else ++load.refused;
    }
    tables.SeqLast = static_cast<float>(load.kept - 1);
    return load;
}

FormationLoad LoadFormationFile(const std::filesystem::path& path, int16_t screenW, int16_t screenH,
                                FormationTables& tables) {
    tables = FormationTables{};
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return ReadFormations(in, screenW, screenH, tables);
}

}  // namespace vorlan
