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

void Plane::InitPos(World& world, float I, double spacing, int16_t heading, int16_t bottom, int16_t right) {
    const double cell = Nearest(I);
    if (!(cell >= 0 && cell < 9) || !IsHeading(heading)) return;
    const GridCell grid = world.Motion.StartPos[static_cast<size_t>(cell)];
    const Session& session = world.session();

    dir = heading;
    AnimFrame = static_cast<float>(IntegerPart(world.Rnd() + 0.5));
    X = NearestInt16(right * session.ScreenW - grid.column * spacing * 200);
    Y = NearestInt16((2 * bottom - 1) * (grid.row * spacing * 200 - 200) + bottom * session.ScreenH);
    SpriteX = static_cast<int16_t>(SpriteColumnX(HeadingIndex(dir)));
    SpriteY = static_cast<int16_t>(SpriteFrameY(static_cast<int>(AnimFrame)));
}

}  // namespace vorlan
