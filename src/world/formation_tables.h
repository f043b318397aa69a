// The formation tables: up to 20 formations read from the formation file,
// each a start point and a list of steps per jet, and where each jet stands
// in the formation that runs.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vorlan {

// One step of one jet: a heading held for a number of frame ticks.
struct SeqStepRec {
    float StepDir = 0;          // heading 0..7, or 128: the jet picks its own
    int16_t StepCount = 0;      // ticks left in the step, counted down while it runs
    int16_t StepCountInit = 0;  // the count as read; StepCount starts from it
};

// Top-left of a jet's 200 x 200 cell, in pixels.
struct SeqPoint {
    int16_t x = 0;
    int16_t y = 0;
};

struct FormationTables {
    static constexpr int kSlots = 21;      // formations 0..20
    static constexpr int kLoadable = 20;   // the loader fills 0..19
    static constexpr int kJets = 10;       // jets 0..9
    static constexpr int kLeadIn = -1;     // the step before the first, never read from the file
    static constexpr int kLastStep = 100;  // steps -1..100

    // Index of the last formation held; -1 for none.
    float SeqLast = -1;
    // The formation that runs, or ran last.
    float SeqCur = 0;
    // Per formation, as read: its last jet and its last step (used rounded).
    std::array<float, kSlots> SeqLastPoint{};
    std::array<float, kSlots> SeqLastStep{};
    std::array<std::string, kSlots> SeqName{};
    // Per formation and jet: the start point.
    std::array<std::array<SeqPoint, kJets>, kSlots> SeqStart{};
    // Per jet: the step it flies in the running formation, -1 before the first.
    std::array<float, kJets> SeqPos{};

    // Step `step` (-1..100) of jet `jet` in formation `formation`; any index
    // off the table throws std::out_of_range.
    SeqStepRec& SeqStep(int formation, int jet, int step);
    const SeqStepRec& SeqStep(int formation, int jet, int step) const;

    // The formation's last jet and last step, rounded, halves to even.
    int LastJet(int formation) const;
    int LastStep(int formation) const;

    // How many formations are held, within the room of the tables.
    int Count() const;
    // `SeqCur` when it names a formation held.
    std::optional<int> Current() const;

private:
    static size_t StepIndex(int formation, int jet, int step);

    // Big enough to keep off the stack: 21 x 10 x 102 steps.
    std::vector<SeqStepRec> steps_ = std::vector<SeqStepRec>(size_t{kSlots} * kJets * (kLastStep - kLeadIn + 1));
};

}  // namespace vorlan
