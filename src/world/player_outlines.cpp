// The outlines of the jets that players drive.
#include "core/numbers.h"
#include "world/sprite_sheet.h"
#include "world/world.h"

namespace vorlan {

std::vector<OutlineRect> World::OutlineRects() {
    std::vector<OutlineRect> outlines;
    for (size_t slot = 0; slot < ControlledPlane.size(); ++slot) {
        const auto index = PlaneIndex(ControlledPlane[slot]);
        if (!index) continue;
        const Plane& plane = Planes[*index];
        if (plane.IsDead != 0) continue;
        outlines.push_back({plane.X, plane.Y, Sum16(plane.X, kJetCell), Sum16(plane.Y, kJetCell), SlotPen[slot]});
    }
    return outlines;
}

void World::DrawOutlines() {
    for (const OutlineRect& o : OutlineRects()) {
        // An edge carried past the 16-bit range comes out on the other side: the outline then spans the screen.
        Surface& work = DrawInto(FrameRect::Spanning(o.left, o.top, o.right, o.bottom));
        DrawDottedRoundRect(work, o.left, o.top, o.right, o.bottom, kOutlineCorner, kOutlineCorner, o.colour);
    }
}

}  // namespace vorlan
