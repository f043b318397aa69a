// Placing the computer jets on the start grid beside one corner of the screen.
#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "world/sprite_sheet.h"
#include "world/world.h"

namespace vorlan {

void World::InitComputerPlanes() {
    const auto horizontal = static_cast<int16_t>(IntegerPart(Rnd() + 0.5));
    const auto vertical = static_cast<int16_t>(IntegerPart(Rnd() + 0.5));
    const auto heading = static_cast<int16_t>(IntegerPart(Rnd() * 8.0));
    const double spacing = settings_.PlaneDist / 100.0 + 1;
    // All nine, whatever is in play; jets flown by people keep their place.
    for (int i = 0; i <= 8; ++i)
        if (Planes[i].UserID == kComputerJet)
            Planes[i].InitPos(*this, static_cast<float>(i), spacing, heading, vertical, horizontal);
}

void Plane::InitPos(World& world, float I, double temp, int16_t temp2, int16_t temp3, int16_t temp4) {
    const double cell = Nearest(I);
    if (!(cell >= 0 && cell < 9) || !IsHeading(temp2)) return;
    const GridCell grid = world.Motion.StartPos[static_cast<size_t>(cell)];
    const Session& session = world.session();

    dir = temp2;
    AnimFrame = static_cast<float>(IntegerPart(world.Rnd() + 0.5));
    X = NearestInt16(temp4 * session.ScreenW - grid.column * temp * 200);
    Y = NearestInt16((2 * temp3 - 1) * (grid.row * temp * 200 - 200) + temp3 * session.ScreenH);
    SpriteX = static_cast<int16_t>(SpriteColumnX(HeadingIndex(dir)));
    SpriteY = static_cast<int16_t>(SpriteFrameY(static_cast<int>(AnimFrame)));
}

}  // namespace vorlan
