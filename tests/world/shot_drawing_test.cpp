/*
 * Checks the drawing helpers pixel by pixel on a test background, with kOpaque forced into every
 * touched pixel. The tombstone is ANDed in, so white keeps the desktop. Impact marks are XORed in,
 * so black keeps it and a second draw at the same point undoes the first. A cloud first ANDs a
 * mask row band from its own sheet, then XORs the picture. A shot copies its heading's 15-pixel
 * cell only where its shape covers, and a heading that is not a whole number from 0 to 7 draws
 * nothing.
 */
#include <gtest/gtest.h>

#include "world/shot_drawing.h"
#include "world_rig.h"

namespace vorlan {
namespace {

using testing::TestBackground;
using testing::WorldRig;

const testing::ShotSheets& Sheets() { return testing::SharedShotSheets(); }

// The rectangle is half open: left and top inside, right and bottom edges outside.
bool Inside(int x, int y, int left, int top, int w, int h) {
    return x >= left && x < left + w && y >= top && y < top + h;
}

TEST(Marks, TheTombstoneIsAndedIntoTheBackgroundAtTheJetsCellPlusSixty) {
    const Surface desktop = TestBackground(400, 300);
    Surface background = desktop;
    // The 60 x 60 tombstone lands 60 pixels right of and below the given cell corner, at (160,
    // 110).
    DrawTombstone(background, Sheets().Rip, 100, 50);  // the jet's cell starts at (100, 50)
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 400; ++x) {
            const Pixel expected = Inside(x, y, 160, 110, 60, 60)
                                       ? (desktop.pixel(x, y) & Sheets().Rip.pixel(x - 160, y - 110)) | kOpaque
                                       : desktop.pixel(x, y);
            ASSERT_EQ(background.pixel(x, y), expected) << x << ", " << y;
        }
    EXPECT_EQ(background.pixel(162, 112), desktop.pixel(162, 112));  // white leaves the desktop showing
    EXPECT_NE(background.pixel(180, 140), desktop.pixel(180, 140));
}

TEST(Marks, SplashAndCraterAreXoredAndTwiceAtOnePointRestoreTheBackground) {
    for (const Surface* mark : {&Sheets().Spear, &Sheets().Bomb}) {
        const Surface desktop = TestBackground(400, 300);
        Surface background = desktop;
        // The mark runs from x 370 to 430 and from y -20 to 40, so only the part inside 400 x 300
        // changes.
        DrawImpactMark(background, *mark, 370, -20, 60, 60);  // partly off the background
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 400; ++x) {
                const Pixel expected = Inside(x, y, 370, -20, 60, 60)
                                           ? (desktop.pixel(x, y) ^ mark->pixel(x - 370, y + 20)) | kOpaque
                                           : desktop.pixel(x, y);
                ASSERT_EQ(background.pixel(x, y), expected) << x << ", " << y;
            }
        EXPECT_EQ(background.pixel(372, 2), desktop.pixel(372, 2));  // black leaves the desktop showing
        EXPECT_NE(background.pixel(398, 8), desktop.pixel(398, 8));
        // XOR twice with the same mark gives each pixel back, so the background equals the desktop
        // again.
        DrawImpactMark(background, *mark, 370, -20, 60, 60);
        EXPECT_EQ(background, desktop);
    }
}

// Both bombs strike the same point at the same step, so their XORed craters cancel, while each
// still plays its sound.
TEST(Marks, TwoBombsStrikingAtOnePointLeaveNoCrater) {
    WorldRig rig;
    rig.TouchAll();
    rig.settings.ShootLength = 2;
    Plane& jet = rig.Put(0, 300, 200, 2);
    rig.world.LastPlane = 0;
    rig.ShowDesktop();
    const Surface desktop = rig.background;
    jet.StartShoot(rig.world, kBombShot);
    jet.StartShoot(rig.world, kBombShot);
    // At flight length 2 a bomb steps 2, 1, 0 and strikes on the third frame.
    for (int step = 0; step < 3; ++step) rig.ShotFrame(0);
    EXPECT_EQ(rig.services.sounds.size(), 2u);
    EXPECT_EQ(rig.background, desktop);
}

// Over the mask a cloud or a shot shows its picture; beside it the desktop shows.
TEST(Clouds, TheMaskClearsThePlaceAndThePictureFillsIt) {
    const Surface& cloud = Sheets().BigCom;
    const Surface desktop = TestBackground(200, 200);
    Surface target = desktop;
    // The mask band starts 66 rows below the picture, in the same sheet; the test's expected
    // pixels AND with it, then XOR with the picture.
    DrawCloud(target, cloud, 30, 40, 56, 65, 66);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            Pixel expected = desktop.pixel(x, y);
            if (Inside(x, y, 30, 40, 56, 65))
                expected = ((expected & cloud.pixel(x - 30, y - 40 + 66)) ^ cloud.pixel(x - 30, y - 40)) | kOpaque;
            ASSERT_EQ(target.pixel(x, y), expected) << x << ", " << y;
        }
    // Here the picture shows alone, so the mask clears this place to black.
    EXPECT_EQ(target.pixel(58, 72), cloud.pixel(28, 32));  // the middle of the cloud
    // At the corner the desktop survives, so the mask keeps it and the picture adds nothing.
    EXPECT_EQ(target.pixel(30, 40), desktop.pixel(30, 40));  // its corner
}

TEST(Clouds, ASheetShortOfItsLastMaskRowsDrawsOnlyTheRowsItHas) {
    // Like pictures of 42 x 97: mask rows 50..96, two short of the 49 the small cloud spans.
    const Surface& full = Sheets().SmallCom;
    // Copying 97 rows keeps mask rows 50..96, only 47 of the 49 the cloud spans.
    Surface cut(42, 97);
    cut.bitBlt(0, 0, 42, 97, full, 0, 0, RasterOp::SRCCOPY);
    const Surface desktop = TestBackground(200, 200);
    Surface target = desktop;
    DrawCloud(target, cut, 20, 30, 42, 49, 50);
    Surface expected = desktop;
    // The expected image takes both steps from the full sheet but over 47 rows only, which matches
    // a draw clipped to the rows the cut sheet has.
    testing::TwoSteps(expected, 20, 30, 42, 47, full, 0, 0, 0, 50);
    EXPECT_EQ(target, expected);
}

TEST(Shots, EachHeadingDrawsItsOwnCellOverItsMask) {
    for (int heading = 0; heading < 8; ++heading) {
        const Surface desktop = TestBackground(100, 100);
        Surface target = desktop;
        DrawShotPicture(target, Sheets().Arrow, 40, 50, static_cast<float>(heading));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const bool shot = Inside(x, y, 40, 50, 15, 15) && testing::InShot(heading, x - 40, y - 50);
                // Heading h takes the cell starting at x 15 * h in the sheet.
                const Pixel expected = shot ? Sheets().Arrow.pixel(15 * heading + x - 40, y - 50) : desktop.pixel(x, y);
                ASSERT_EQ(target.pixel(x, y), expected) << "heading " << heading << " at " << x << ", " << y;
            }
    }
}

TEST(Shots, AHeadingThatNamesNoCellDrawsNothing) {
    // 2.5 draws nothing rather than rounding to a cell, like 8, -1 and 255.
    for (float dir : {8.0f, -1.0f, 2.5f, 255.0f}) {
        Surface target = TestBackground(100, 100);
        const Surface before = target;
        DrawShotPicture(target, Sheets().Missile, 40, 50, dir);
        EXPECT_EQ(target, before) << dir;
    }
}

}  // namespace
}  // namespace vorlan
