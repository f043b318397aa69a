/*
 * Builds the muzzle and explosion-offset tables once from the picture sizes and installs them in
 * the world, which then also resets the last jet in play.
 */
#include "world/shooting.h"

#include "core/numbers.h"
#include "world/shot_sheets.h"
#include "world/world.h"

namespace vorlan {

namespace {

// Half the size difference, rounded: a 30-wide mark and a 50-wide cloud give -10, so the cloud
// starts 10 pixels left of the mark.
int16_t Centring(int markSize, int cloudSize) { return NearestInt16((markSize - cloudSize) / 2.0); }

}  // namespace

ShootingTables BuildShootingTables(const ShotSurfaces& pictures) {
    ShootingTables tables;
    tables.MuzzleTable = {0, 1, 2, 2, 2, 1, 0, 0,   // horizontal, by heading
                          2, 2, 2, 1, 0, 0, 0, 1};  // vertical, by heading
    const Surface& mark = pictures.Bomb;
    tables.ExplosionOffset[0] = Centring(mark.width(), pictures.SmallEx.width());
    tables.ExplosionOffset[2] = Centring(mark.height(), kSmallCloudRows);
    tables.ExplosionOffset[1] = Centring(mark.width(), pictures.BigEx.width());
    tables.ExplosionOffset[3] = Centring(mark.height(), kBigCloudRows);
    return tables;
}

void World::InitShooting() {
    Shooting = BuildShootingTables(shots_);
    ResetLastPlane();
}

}  // namespace vorlan
