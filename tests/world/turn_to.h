// Turns a computer jet to a heading the way the world turns it, so the heading
// and its sheet column stay together.
#pragma once

#include "world/headings.h"
#include "world/world.h"

namespace vorlan::testing {

// Any heading is at most four turns away: false, instead of a loop for ever,
// when the jet never gets there.
inline bool TurnTo(World& world, Plane& plane, float dir) {
    for (int turns = 0; plane.dir != dir && turns < kHeadings; ++turns) {
        float head = dir;
        plane.ChangeDir(world, head);
    }
    return plane.dir == dir;
}

}  // namespace vorlan::testing
