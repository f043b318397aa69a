/*
 * Constructs a jet with its animation frame rounded from a random draw, its death state and
 * counters cleared, and every shot slot freed.
 */
#include "world/plane.h"

#include "core/numbers.h"
#include "world/random.h"
#include "world/sprite_sheet.h"

namespace vorlan {

Plane::Plane(RandomSource& random) {
    AnimFrame = static_cast<float>(Nearest(random.Rnd()));
    MaskY = kMaskRowY;
    IsDeadLag = 0;
    IsDead = 0;
    Killed = 0;
    Hit = 0;
    CHit = 0;
    UserID = kComputerJet;
    for (ShotRec& shot : Shots) shot.ShotState = kShotFree;
    NextShot = 0;
}

}  // namespace vorlan
