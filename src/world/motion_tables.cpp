#include "world/motion_tables.h"

#include <cstddef>

#include "world/headings.h"

namespace vorlan {

namespace {

// Unit steps in heading order; diagonals step on both axes.
constexpr std::array<DirStep, 8> kUnitSteps = {{
    {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0},
}};

// Rows sy = -1, 0, 1 (the jet above, level with, below its target); columns sx likewise.
constexpr std::array<std::array<float, 3>, 3> kDirTo = {{
    {2, 1, 0},
    {3, kAnyHeading, 7},
    {4, 5, 6},
}};

// The first four cells make the 2 x 2 block at the grid's corner.
constexpr std::array<GridCell, 9> kStartPos = {{
    {0, 0}, {0, 1}, {1, 0}, {1, 1}, {1, 2}, {2, 1}, {2, 2}, {0, 2}, {2, 0},
}};

}  // namespace

MotionTables BuildMotionTables(float Step) {
    MotionTables tables;
    tables.StartPos = kStartPos;
    for (size_t heading = 0; heading < kUnitSteps.size(); ++heading)
        tables.Dirs[heading] = {kUnitSteps[heading].dx * Step, kUnitSteps[heading].dy * Step};
    tables.DirToBySign = kDirTo;
    return tables;
}

}  // namespace vorlan
