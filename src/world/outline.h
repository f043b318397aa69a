// The players' outlines: a dotted rounded square around each driven jet, in
// the colour of the player's slot.
#pragma once

#include <array>

#include "platform/surface.h"

namespace vorlan {

// Pen colours by player slot: 0 the local user, k partner k - 1.
inline constexpr std::array<Pixel, 10> SlotPen = {
    Rgb(0, 0, 255),    Rgb(255, 0, 0),   Rgb(0, 255, 0),     Rgb(255, 255, 0),   Rgb(255, 0, 255),
    Rgb(0, 255, 255),  Rgb(255, 255, 255), Rgb(128, 128, 128), Rgb(128, 128, 0), Rgb(0, 128, 128),
};

// Width and height of the ellipse that rounds each corner.
inline constexpr int kOutlineCorner = 20;

// One outline: the rectangle from (left, top) to (right, bottom), right and
// bottom excluded as a rounded rectangle of the platform draws it.
struct OutlineRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    Pixel colour = 0;

    bool operator==(const OutlineRect&) const = default;
};

// The dotted pen: runs of 3 pixels drawn and 3 left, along the outline.
inline constexpr int kDotOn = 3;
inline constexpr int kDotPeriod = 6;

// Draws the one-pixel dotted outline of a rounded rectangle, clipped to the
// target; its inside and the gaps between the dots are left untouched. A
// rectangle given right-to-left or bottom-to-top is taken the other way round.
void DrawDottedRoundRect(Surface& target, int left, int top, int right, int bottom, int ellipseW, int ellipseH,
                         Pixel colour);

}  // namespace vorlan
