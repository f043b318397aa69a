// What shots are drawn with and the two tables set up once for them.
#pragma once

#include <array>
#include <cstdint>

#include "platform/surface.h"

namespace vorlan {

// The pictures of shots, explosions and marks, and the background the marks
// last in: held by the saver window, lent for the run.
struct ShotSurfaces {
    const Surface& Arrow;     // the air-to-air missile, 8 headings over their masks
    const Surface& Missile;   // the bomb, likewise
    const Surface& BigEx;     // big fire cloud over its mask
    const Surface& SmallEx;   // small fire cloud over its mask
    const Surface& BigCom;    // big blue cloud over its mask
    const Surface& SmallCom;  // small blue cloud over its mask
    const Surface& Rip;       // tombstone, drawn with AND
    const Surface& Spear;     // splash, drawn with XOR
    const Surface& Bomb;      // crater, drawn with XOR; its size places every mark
    Surface& WinDisp;         // the clean background
};

struct ShootingTables {
    // Entry h: the horizontal class of heading h; entry 8 + h: its vertical
    // class. 0, 1, 2 put the launch point on the left (top) edge, the middle
    // or the right (bottom) edge of the jet's cell.
    std::array<float, 16> MuzzleTable{};
    // Places the clouds centred on the mark: 0 and 2 the small cloud's x and y,
    // 1 and 3 the big cloud's.
    std::array<int16_t, 4> ExplosionOffset{};
};

// The tables for the pictures' current sizes.
ShootingTables BuildShootingTables(const ShotSurfaces& pictures);

}  // namespace vorlan
