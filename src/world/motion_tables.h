// The tables a jet flies by: the step of each heading, the heading toward a
// target, and the cells of the start grid.
#pragma once

#include <array>

namespace vorlan {

struct DirStep {
    float dx = 0;
    float dy = 0;
};

struct GridCell {
    int column = 0;
    int row = 0;
};

struct MotionTables {
    // One step per heading, scaled by the setting `Step`.
    std::array<DirStep, 8> Dirs{};
    // Heading from a jet toward its target, by the signs sx, sy (-1, 0, 1) of
    // where the jet lies from it; (0, 0) holds 128, no heading.
    std::array<std::array<float, 3>, 3> DirToBySign{};
    // The start-grid cell of each jet 0..8.
    std::array<GridCell, 9> StartPos{};

    float DirTo(int sx, int sy) const { return DirToBySign.at(sy + 1).at(sx + 1); }
};

// The tables for a step of `Step` pixels; built once, so a later change of the
// setting leaves them as they are.
MotionTables BuildMotionTables(float Step);

}  // namespace vorlan
