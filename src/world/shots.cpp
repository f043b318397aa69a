// A jet's shots: the launch, the life of each slot, and the early strike.
#include <algorithm>

#include "core/numbers.h"
#include "core/settings.h"
#include "platform/sound_flags.h"
#include "world/shot_drawing.h"
#include "world/shot_sheets.h"
#include "world/world.h"

namespace vorlan {

namespace {

// The launch point: the left, middle or right (top, middle or bottom) of the jet's cell.
int16_t Muzzle(int16_t edge, float muzzleClass) { return NearestInt16(edge + muzzleClass * 200 / 2.0); }

float DrawnKind(World& world) {
    const double draw = Nearest(world.Rnd() * 100.0);
    return draw >= world.settings().AG2AApro ? kMissileShot : kBombShot;
}

// A life below 0 would start the slot in its explosion, or free while counted as alive.
int16_t ShotLife(const Settings& settings) { return std::max<int16_t>(settings.ShootLength, 0); }

void DrawFlyingShot(World& world, const ShotRec& shot) {
    const ShotSurfaces& pictures = world.ShotPictures();
    const Surface& sheet = shot.ShotDC == kArrowHolder ? pictures.Arrow : pictures.Missile;
    Surface& work = world.DrawInto(FrameRect::At(shot.ShotX, shot.ShotY, kShotCell, kShotCell));
    DrawShotPicture(work, sheet, shot.ShotX, shot.ShotY, shot.ShotDir);
}

// Blue clouds for a missile, fire for a bomb; both sizes come from the fire clouds.
void DrawSmallCloud(World& world, const ShotRec& shot) {
    const ShotSurfaces& pictures = world.ShotPictures();
    const auto& offset = world.Shooting.ExplosionOffset;
    const int x = shot.ShotX + offset[0], y = shot.ShotY + offset[2], width = pictures.SmallEx.width();
    DrawCloud(world.DrawInto(FrameRect::At(x, y, width, kSmallCloudRows)),
              IsMissile(shot) ? pictures.SmallCom : pictures.SmallEx, x, y, width, kSmallCloudRows, kSmallCloudMaskY);
}

void DrawBigCloud(World& world, const ShotRec& shot) {
    const ShotSurfaces& pictures = world.ShotPictures();
    const auto& offset = world.Shooting.ExplosionOffset;
    const int x = shot.ShotX + offset[1], y = shot.ShotY + offset[3], width = pictures.BigEx.width();
    DrawCloud(world.DrawInto(FrameRect::At(x, y, width, kBigCloudRows)),
              IsMissile(shot) ? pictures.BigCom : pictures.BigEx, x, y, width, kBigCloudRows, kBigCloudMaskY);
}

void Advance(World& world, ShotRec& shot) {
    if (!IsHeading(shot.ShotDir)) return;
    const DirStep step = world.Motion.Dirs[static_cast<size_t>(HeadingIndex(shot.ShotDir))];
    const int16_t speed = world.settings().ShootSpeed;
    shot.ShotX = NearestInt16(shot.ShotX + static_cast<double>(step.dx) * speed);
    shot.ShotY = NearestInt16(shot.ShotY + static_cast<double>(step.dy) * speed);
}

// Rounded kind and setting sharing a bit: a missile while `ShootUponContact` is 1, never a bomb.
bool TestsOnContact(const ShotRec& shot, const Settings& settings) {
    return (NearestInt32(shot.ShotKind) & NearestInt32(settings.ShootUponContact)) != 0;
}

}  // namespace

std::optional<int> ShotSlot(double value) {
    const double slot = Nearest(value);
    if (!(slot >= 0 && slot < kShotSlots)) return std::nullopt;
    return static_cast<int>(slot);
}

void Plane::StartShoot(World& world, std::optional<float> ShootType) {
    if (!(ShotNum < kMaxShotsAlive) || !IsHeading(dir)) return;
    const std::optional<int> slot = FreeSlotFromNext();
    if (!slot) return;
    ShotRec& shot = Shots[static_cast<size_t>(*slot)];
    const auto& muzzle = world.Shooting.MuzzleTable;
    const int heading = HeadingIndex(dir);
    shot.ShotDir = dir;
    shot.ShotState = ShotLife(world.settings());
    shot.ShotX = Muzzle(X, muzzle[static_cast<size_t>(heading)]);
    shot.ShotY = Muzzle(Y, muzzle[static_cast<size_t>(8 + heading)]);
    shot.ShotKind = ShootType ? *ShootType : DrawnKind(world);
    shot.ShotDC = ShotHolderFor(shot.ShotKind);
    DrawFlyingShot(world, shot);
    NextShot = static_cast<float>((*slot + 1) % kShotSlots);
    ShotNum = ShotNum + 1;
}

// The slot `NextShot` when it is free, as it is while shots end in launch
// order; after an early end, the next free one, so no live shot is replaced.
std::optional<int> Plane::FreeSlotFromNext() const {
    const int next = ((NearestInt32(NextShot) % kShotSlots) + kShotSlots) % kShotSlots;
    for (int k = 0; k < kShotSlots; ++k) {
        const int slot = (next + k) % kShotSlots;
        if (Shots[static_cast<size_t>(slot)].ShotState == kShotFree) return slot;
    }
    return std::nullopt;
}

void Plane::MoveShot(World& world, bool FromComm) {
    for (int slot = 0; slot < kShotSlots; ++slot) ShotStep(world, slot, FromComm);
}

void Plane::ShotStep(World& world, int slot, bool fromComm) {
    ShotRec& shot = Shots[static_cast<size_t>(slot)];
    if (shot.ShotState > 0) {
        Fly(world, slot, fromComm);
    } else if (shot.ShotState == kShotImpact) {
        Strike(world, slot);
    } else if (shot.ShotState == kShotBigCloud) {
        DrawBigCloud(world, shot);
        shot.ShotState = kShotSmallCloud;
    } else if (shot.ShotState == kShotSmallCloud) {
        DrawSmallCloud(world, shot);
        shot.ShotState = kShotFree;
        ShotNum = ShotNum - 1;
    }
}

// Drawn also when the step has just ended the flight, so the impact follows at the next step.
void Plane::Fly(World& world, int slot, bool fromComm) {
    ShotRec& shot = Shots[static_cast<size_t>(slot)];
    if (!fromComm) {
        Advance(world, shot);
        shot.ShotState = static_cast<int16_t>(shot.ShotState - 1);
    }
    if (TestsOnContact(shot, world.settings()) && CheckHit(world, static_cast<float>(slot)))
        shot.ShotState = kShotImpact;
    DrawFlyingShot(world, shot);
}

// The mark goes into the background and lasts; the cloud shows in this frame only.
void Plane::Strike(World& world, int slot) {
    ShotRec& shot = Shots[static_cast<size_t>(slot)];
    const Settings& settings = world.settings();
    const Surface& size = world.ShotPictures().Bomb;
    if (settings.ExWavEna != 0) world.services().PlayWave(settings.ExplodWav, kOnceFlags);
    shot.ShotX = NearestInt16(shot.ShotX - size.width() / 2.0);
    shot.ShotY = NearestInt16(shot.ShotY - size.height() / 2.0);
    const Surface& mark = IsMissile(shot) ? world.ShotPictures().Spear : world.ShotPictures().Bomb;
    Surface& background = world.MarkInto(FrameRect::At(shot.ShotX, shot.ShotY, size.width(), size.height()));
    DrawImpactMark(background, mark, shot.ShotX, shot.ShotY, size.width(), size.height());
    DrawSmallCloud(world, shot);
    if (IsMissile(shot)) CheckHit(world, static_cast<float>(slot));
    shot.ShotState = kShotBigCloud;
}

void Plane::EndShot(float t) {
    const std::optional<int> slot = ShotSlot(t);
    if (!slot) return;
    ShotRec& shot = Shots[static_cast<size_t>(*slot)];
    if (shot.ShotState > 0) shot.ShotState = kShotImpact;
}

}  // namespace vorlan
