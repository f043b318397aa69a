// Turning, stepping and drawing the jets.
#include <cmath>

#include "core/numbers.h"
#include "world/masked_blit.h"
#include "world/sprite_sheet.h"
#include "world/world.h"

namespace vorlan {

namespace {

int Mod8(float heading) { return ((NearestInt32(heading) % kHeadings) + kHeadings) % kHeadings; }

// -1 below the band from `low` to `low` + 200 (both included), 1 beyond it, 0 within.
int SideOf(int16_t position, int16_t low) {
    if (position < low) return -1;
    if (position > low + 200) return 1;
    return 0;
}

}  // namespace

void Plane::ChangeDir(World& world, float& head) {
    if (!FlownHere()) return;
    if (!IsHeading(head) && head != kAnyHeading) return;
    if (head == dir && IsDead == 0) {
        Move(world);
        return;
    }
    if (head == kAnyHeading) head = HeadingTowardUser(world);
    if (head == kAnyHeading) head = static_cast<float>(IntegerPart(world.Rnd() * 8.0));
    TurnToward(head);
    SpriteX = static_cast<int16_t>(SpriteColumnX(HeadingIndex(dir)));
}

// The heading toward the local user's jet, dead or alive; 128 when the user
// flies none or this jet is level with it on both axes.
float Plane::HeadingTowardUser(World& world) const {
    const auto index = PlaneIndex(world.ControlledPlane[0]);
    if (!index) return kAnyHeading;
    const Plane& user = world.Planes[*index];
    return world.Motion.DirTo(SideOf(X, user.X), SideOf(Y, user.Y));
}

// One heading along the shorter way round; an opposite heading is approached
// clockwise, and a heading one step away is taken at once.
void Plane::TurnToward(float& head) {
    const float d = head - dir;
    if (std::abs(d) <= 1) {
        dir = head;
        return;
    }
    const bool clockwise = (d >= 4 || d <= 0) && dir - head <= 4;
    dir = static_cast<float>(Mod8(clockwise ? dir + 7 : dir + 1));
    head = dir;
}

void Plane::Move(World& world) {
    if (FlownHere()) Step(world);
    Draw(world);
}

// A step, the flip of the exhaust frame, and the wrap 200 pixels beyond the screen.
void Plane::Step(World& world) {
    if (!IsHeading(dir)) return;
    const DirStep step = world.Motion.Dirs[static_cast<size_t>(HeadingIndex(dir))];
    X = NearestInt16(X + step.dx);
    Y = NearestInt16(Y + step.dy);
    AnimFrame = 1 - AnimFrame;
    SpriteY = static_cast<int16_t>(SpriteFrameY(static_cast<int>(AnimFrame)));

    const WorldBounds& bounds = world.Bounds;
    if (X > bounds.WrapMaxX) X = Sum16(X, -bounds.WrapWidth);
    else if (X < -200) X = Sum16(X, bounds.WrapWidth);
    if (Y > bounds.WrapMaxY) Y = Sum16(Y, -bounds.WrapHeight);
    else if (Y < -200) Y = Sum16(Y, bounds.WrapHeight);
}

// Mask with AND, then picture with XOR. A heading or frame that names no cell
// of the sheet (only a partner's record can bring one) draws nothing. Only the
// ink of the cell is drawn: around it the two steps change nothing.
void Plane::Draw(World& world) const {
    if (!IsHeading(dir) || (AnimFrame != 0 && AnimFrame != 1)) return;
    const CellInk& ink = world.JetInk(SpriteX, SpriteY, MaskY);
    if (ink.w == 0) return;
    Surface& target = world.DrawInto(FrameRect::At(X + ink.x, Y + ink.y, ink.w, ink.h));
    MaskedBlitInk(target, X, Y, ink, world.Sprite(), SpriteX, SpriteY, SpriteX, MaskY);
}

void World::AllPlaneMove() {
    // The formation steers first: it may end and so change `LastPlane`.
    if (SequenceRunning != 0) SequenceStep();
    const int last = LastInPlay();
    for (int i = 0; i <= last; ++i) {
        Plane& plane = Planes[i];
        if (plane.IsDead == 0) plane.Move(*this);
        else if (plane.FlownHere()) plane.IsDead = plane.IsDead - 1;
    }
}

void World::ChangeDir(float& head) {
    const int last = LastInPlay();
    for (int i = 0; i <= last; ++i)
        if (Planes[i].UserID == kComputerJet) Planes[i].ChangeDir(*this, head);
}

}  // namespace vorlan
