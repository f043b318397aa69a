/*
 * Maps the formation tables' (formation, jet, step) triples onto one flat vector and reads the
 * float counts as bounded ints. StepIndex lays out formations, then jets, then steps from -1 up,
 * and throws rather than index out of range.
 */
#include "world/formation_tables.h"

#include <algorithm>
#include <stdexcept>

#include "core/numbers.h"

namespace vorlan {

size_t FormationTables::StepIndex(int formation, int jet, int step) {
    if (formation < 0 || formation >= kSlots || jet < 0 || jet >= kJets || step < kLeadIn || step > kLastStep)
        throw std::out_of_range("formation step off the tables");
    const int steps = kLastStep - kLeadIn + 1;
    // Formation 1, jet 2, step 0 with 102 steps per jet: (1 × 10 + 2) × 102 + 1 = 1225.
    return static_cast<size_t>((formation * kJets + jet) * steps + (step - kLeadIn));
}

SeqStepRec& FormationTables::SeqStep(int formation, int jet, int step) {
    return steps_[StepIndex(formation, jet, step)];
}

const SeqStepRec& FormationTables::SeqStep(int formation, int jet, int step) const {
    return steps_[StepIndex(formation, jet, step)];
}

int FormationTables::LastJet(int formation) const {
    return std::clamp<int>(NearestInt16(SeqLastPoint.at(static_cast<size_t>(formation))), -1, kJets - 1);
}

int FormationTables::LastStep(int formation) const {
    return std::clamp<int>(NearestInt16(SeqLastStep.at(static_cast<size_t>(formation))), kLeadIn, kLastStep);
}

// A SeqLast of -1 gives 0 formations, and values past 20 give at most 21.
int FormationTables::Count() const { return std::clamp<int>(NearestInt16(SeqLast), -1, kSlots - 1) + 1; }

std::optional<int> FormationTables::Current() const {
    // The test is written negated so that a NaN SeqCur also gives nothing.
    if (!(SeqCur >= 0 && SeqCur < static_cast<float>(Count()))) return std::nullopt;
    return static_cast<int>(SeqCur);
}

}  // namespace vorlan
