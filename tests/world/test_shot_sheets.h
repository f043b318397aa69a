// Shot, cloud and mark pictures with known pixels, laid out and sized as the
// saver's own: shots 120 x 30, big clouds 56 x 131, small clouds 42 x 99,
// marks 60 x 60.
#pragma once

#include "platform/surface.h"
#include "world/shooting.h"

namespace vorlan::testing {

struct ShotSheets {
    Surface Arrow, Missile, BigEx, SmallEx, BigCom, SmallCom, Rip, Spear, Bomb;
};

// The shot of heading d: a block whose place and size depend on d, so a wrong cell shows.
inline bool InShot(int heading, int x, int y) {
    return x >= 1 + heading % 4 && x < 10 + heading % 4 && y >= 2 && y < 9 + heading % 3;
}

inline Surface TestShotSheet(int green) {
    Surface sheet(120, 30, Rgb(0, 0, 0));
    for (int heading = 0; heading < 8; ++heading)
        for (int y = 0; y < 15; ++y)
            for (int x = 0; x < 15; ++x) {
                const bool shot = InShot(heading, x, y);
                sheet.setPixel(15 * heading + x, y, shot ? Rgb(40 + 25 * heading, green, x * 16 + y) : Rgb(0, 0, 0));
                sheet.setPixel(15 * heading + x, 15 + y, shot ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
            }
    return sheet;
}

// A lopsided blob over its mask, the picture in rows 0..rows-1 and the mask from rows + 1.
inline Surface TestCloudSheet(int width, int rows, int blue) {
    Surface sheet(width, 2 * rows + 1, Rgb(0, 0, 0));
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < width; ++x) {
            const int dx = 2 * x - width + 3, dy = 2 * y - rows + 5;
            const bool cloud = dx * dx * rows * rows + dy * dy * width * width < width * width * rows * rows;
            sheet.setPixel(x, y, cloud ? Rgb(x * 6, y * 5, blue) : Rgb(0, 0, 0));
            sheet.setPixel(x, rows + 1 + y, cloud ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
        }
    return sheet;
}

// The tombstone: dark shades on white, drawn with AND.
inline Surface TestTombstone() {
    Surface rip(60, 60, Rgb(255, 255, 255));
    for (int y = 10; y < 56; ++y)
        for (int x = 15; x < 45; ++x) rip.setPixel(x, y, Rgb(x * 3, y * 2, (x ^ y) & 0x3F));
    return rip;
}

// A splash or crater: colours on black, drawn with XOR.
inline Surface TestMark(int red) {
    Surface mark(60, 60, Rgb(0, 0, 0));
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x)
            if ((x - 30) * (x - 30) + (y - 28) * (y - 28) < 24 * 24) mark.setPixel(x, y, Rgb(red, x * 4, y * 4));
    return mark;
}

inline ShotSheets TestShotSheets() {
    return {TestShotSheet(60),           TestShotSheet(200),          TestCloudSheet(56, 65, 10),
            TestCloudSheet(42, 49, 20),  TestCloudSheet(56, 65, 230), TestCloudSheet(42, 49, 240),
            TestTombstone(),             TestMark(250),               TestMark(90)};
}

// What the platform's two raster steps draw: the mask with AND, then the picture with XOR.
inline void TwoSteps(Surface& target, int x, int y, int w, int h, const Surface& sheet, int pictureX, int pictureY,
                     int maskX, int maskY) {
    target.bitBlt(x, y, w, h, sheet, maskX, maskY, RasterOp::SRCAND);
    target.bitBlt(x, y, w, h, sheet, pictureX, pictureY, RasterOp::SRCINVERT);
}

inline void ShotDrawn(Surface& target, const Surface& sheet, int x, int y, int heading) {
    TwoSteps(target, x, y, 15, 15, sheet, 15 * heading, 0, 15 * heading, 15);
}

// The clouds of a mark at (x, y): the small one at (x + 9, y + 6), the big one at (x + 2, y - 2).
inline void SmallCloudDrawn(Surface& target, const Surface& sheet, int markX, int markY) {
    TwoSteps(target, markX + 9, markY + 6, 42, 49, sheet, 0, 0, 0, 50);
}

inline void BigCloudDrawn(Surface& target, const Surface& sheet, int markX, int markY) {
    TwoSteps(target, markX + 2, markY - 2, 56, 65, sheet, 0, 0, 0, 66);
}

inline ShotSurfaces SurfacesOf(const ShotSheets& sheets, Surface& WinDisp) {
    return {sheets.Arrow, sheets.Missile, sheets.BigEx, sheets.SmallEx, sheets.BigCom, sheets.SmallCom,
            sheets.Rip,   sheets.Spear,   sheets.Bomb,  WinDisp};
}

}  // namespace vorlan::testing
