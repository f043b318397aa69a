// A jet sheet with known pixels, laid out as the real one: 8 headings x
// (frame 0, frame 1, mask) cells of 200 x 200 on a 201-pixel pitch.
#pragma once

#include "platform/surface.h"
#include "world/sprite_sheet.h"

namespace vorlan::testing {

// The jet of heading h: a block whose place and size depend on h, so a
// wrong column shows.
inline bool InJet(int heading, int x, int y) {
    return x >= 20 + 10 * heading && x < 100 + 10 * heading && y >= 40 && y < 150 - 5 * heading;
}

// Its checkered shadow, below and to the right of the silhouette.
inline bool InShadow(int heading, int x, int y) {
    return !InJet(heading, x, y) && InJet(heading, x - 12, y - 12) && (x + y) % 2 == 0;
}

inline Pixel JetColour(int heading, int frame, int x, int y) {
    return Rgb(30 + 25 * heading, frame == 0 ? 90 : 230, (x * 7 + y * 3) & 0xFF);
}

inline Surface TestSprite() {
    Surface sheet(kSpriteSheetWidth, kSpriteSheetHeight, Rgb(128, 0, 0));
    for (int heading = 0; heading < 8; ++heading)
        for (int y = 0; y < kJetCell; ++y)
            for (int x = 0; x < kJetCell; ++x) {
                const int left = SpriteColumnX(heading);
                const bool jet = InJet(heading, x, y);
                for (int frame = 0; frame < 2; ++frame) {
                    const Pixel colour = jet ? JetColour(heading, frame, x, y) : Rgb(0, 0, 0);
                    sheet.setPixel(left + x, SpriteFrameY(frame) + y, colour);
                }
                const bool dark = jet || InShadow(heading, x, y);
                sheet.setPixel(left + x, kMaskRowY + y, dark ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
            }
    return sheet;
}

// A background where every pixel differs from its neighbours.
inline Surface TestBackground(int width, int height) {
    Surface background(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) background.setPixel(x, y, Rgb(x * 5, y * 3, (x ^ y) * 11));
    return background;
}

}  // namespace vorlan::testing
