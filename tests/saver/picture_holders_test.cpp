// The built-in pictures, pixel by pixel: the sizes and layouts the drawing reads, and the
// rule that makes a mask and its picture work together (AND the mask, then XOR the
// picture): the picture is black exactly where the mask is white.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "saver/picture_holders.h"
#include "world/masked_blit.h"
#include "world/sprite_sheet.h"

namespace vorlan {
namespace {

using namespace sheet;

// Mask pixels are compared with these two exact values, so any other colour in a mask counts as
// wrong.
constexpr Pixel kBlack = Rgb(0, 0, 0);
constexpr Pixel kWhite = Rgb(255, 255, 255);

// Drawn once for all the tests (the test program's main makes the Qt application).
const PictureHolders& Holders() {
    // The function-local static is built on the first call and shared by every later test. C++
    // makes that first initialisation happen once even if calls race.
    static const PictureHolders holders = LoadPictureHolders();
    return holders;
}

// The shifts read red from bits 16 to 23, green from 8 to 15 and blue from 0 to 7. For example,
// 0xFF8000 gives 255, 128 and 0.
int Red(Pixel p) { return (p >> 16) & 0xFF; }
int Green(Pixel p) { return (p >> 8) & 0xFF; }
int Blue(Pixel p) { return p & 0xFF; }

// Each holder is checked against the width and height the drawing code reads it at.
TEST(PictureHoldersTest, EveryHolderHasItsSize) {
    const PictureHolders& h = Holders();
    const struct {
        const char* name;
        const Surface& holder;
        int width, height;
    } cases[] = {
        {"Sprite", h.Sprite, 1607, 602}, {"Arrow", h.Arrow, 120, 30},      {"Missile", h.Missile, 120, 30},
        {"BigEx", h.BigEx, 56, 131},     {"BigCom", h.BigCom, 56, 131},    {"SmallEx", h.SmallEx, 42, 99},
        {"SmallCom", h.SmallCom, 42, 99}, {"Rip", h.Rip, 60, 60},          {"Spear", h.Spear, 60, 60},
        {"Bomb", h.Bomb, 60, 60},        {"Lightning", h.Lightning, 638, 389},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.holder.width(), c.width) << c.name;
        EXPECT_EQ(c.holder.height(), c.height) << c.name;
    }
}

// One picture of a sheet and the mask that goes with it.
struct MaskedPicture {
    std::string name;
    const Surface& sheet;
    // The picture and its mask share the column range from x to x + width. The picture starts at
    // row pictureY and the mask at row maskY, and both are width × height.
    int x, pictureY, maskY, width, height;
};

// The list holds the four cloud sheets, each with its picture from row 0 and its mask from its
// MaskY row. It adds an Arrow and a Missile cell for every heading, found at column heading ×
// kShotCell, with the mask in the row of cells directly below.
std::vector<MaskedPicture> ShotsAndClouds() {
    const PictureHolders& h = Holders();
    std::vector<MaskedPicture> pictures{
        {"BigEx", h.BigEx, 0, 0, kBigCloudMaskY, kBigCloudWidth, kBigCloudRows},
        {"BigCom", h.BigCom, 0, 0, kBigCloudMaskY, kBigCloudWidth, kBigCloudRows},
        {"SmallEx", h.SmallEx, 0, 0, kSmallCloudMaskY, kSmallCloudWidth, kSmallCloudRows},
        {"SmallCom", h.SmallCom, 0, 0, kSmallCloudMaskY, kSmallCloudWidth, kSmallCloudRows},
    };
    for (int heading = 0; heading < 8; ++heading) {
        const std::string cell = " heading " + std::to_string(heading);
        pictures.push_back({"Arrow" + cell, h.Arrow, heading * kShotCell, 0, kShotCell, kShotCell, kShotCell});
        pictures.push_back({"Missile" + cell, h.Missile, heading * kShotCell, 0, kShotCell, kShotCell, kShotCell});
    }
    return pictures;
}

// Every mask pixel must be white where its picture pixel is black, and black anywhere else. The
// picture must also cover more than an eighth and less than nine tenths of its area.
TEST(PictureHoldersTest, ShotAndCloudMasksAreBlackExactlyWherePicturesAreNot) {
    for (const MaskedPicture& p : ShotsAndClouds()) {
        int drawn = 0, wrong = 0;
        for (int y = 0; y < p.height; ++y) {
            for (int x = p.x; x < p.x + p.width; ++x) {
                const Pixel picture = p.sheet.pixel(x, p.pictureY + y), mask = p.sheet.pixel(x, p.maskY + y);
                drawn += picture != kBlack;
                wrong += mask != (picture == kBlack ? kWhite : kBlack);
            }
        }
        EXPECT_EQ(wrong, 0) << p.name;
        EXPECT_GT(drawn, p.width * p.height / 8) << p.name << " draws almost nothing";
        EXPECT_LT(drawn, p.width * p.height * 9 / 10) << p.name << " leaves no room around it";
    }
}

// The big sheets are 131 = 65 + 1 + 65 rows high and the small ones 99 = 49 + 1 + 49. The row
// checked is the one between the picture's rows and the mask's rows, and it must be black across
// the whole width.
TEST(PictureHoldersTest, CloudSheetsKeepABlackRowBetweenPictureAndMask) {
    const PictureHolders& h = Holders();
    const struct {
        const char* name;
        const Surface& sheet;
        int row;
    } cases[] = {
        {"BigEx", h.BigEx, 65}, {"BigCom", h.BigCom, 65}, {"SmallEx", h.SmallEx, 49}, {"SmallCom", h.SmallCom, 49}};
    for (const auto& c : cases)
        for (int x = 0; x < c.sheet.width(); ++x) EXPECT_EQ(c.sheet.pixel(x, c.row), kBlack) << c.name << " x " << x;
}

// The direction a heading flies on the screen (y grows downward).
constexpr int kDirection[8][2] = {{-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}};

struct Centroid {
    double x = 0, y = 0;
    int count = 0;
};

// The result averages the pixel centres (x + 0.5, y + 0.5) of the wanted pixels in a size × size
// square, measured from its top-left corner. With no wanted pixel, x and y stay 0 and there is no
// division.
Centroid CentroidOf(const Surface& sheet, int left, int top, int size, const std::function<bool(Pixel)>& wanted) {
    Centroid c;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            if (wanted(sheet.pixel(left + x, top + y))) c.x += x + 0.5, c.y += y + 0.5, ++c.count;
    if (c.count > 0) c.x /= c.count, c.y /= c.count;
    return c;
}

// How far the centroid lies along the heading from the cell's centre, and across it.
double Along(const Centroid& c, int heading, int size) {
    // This is the offset from the cell's centre projected on the unit heading. For heading 2,
    // direction (1, 1), a centroid 3 pixels right of and below the centre gives 6 / √2 ≈ 4.24.
    const double dx = kDirection[heading][0], dy = kDirection[heading][1];
    return ((c.x - size / 2.0) * dx + (c.y - size / 2.0) * dy) / std::hypot(dx, dy);
}
double Across(const Centroid& c, int heading, int size) {
    const double dx = kDirection[heading][0], dy = kDirection[heading][1];
    // The perpendicular (−dy, dx) is used here, so the sign tells which side of the heading line
    // the centroid lies on.
    return ((c.x - size / 2.0) * -dy + (c.y - size / 2.0) * dx) / std::hypot(dx, dy);
}

bool IsMagenta(Pixel p) { return Red(p) > 200 && Blue(p) > 200 && Green(p) < 160; }
bool IsRedEnd(Pixel p) { return Red(p) > 120 && Green(p) < 100 && Blue(p) < 100; }
bool IsGreenEnd(Pixel p) { return Green(p) > 100 && Red(p) < 100 && Blue(p) < 100; }

// For each sheet and heading, the coloured part's centroid must lie more than 2.5 pixels from the
// centre, ahead of it for a nose and behind it for a tail. It must also lie within 1.5 pixels of
// the heading line.
TEST(PictureHoldersTest, ShotsPointAlongTheirHeadings) {
    const PictureHolders& h = Holders();
    const struct {
        const char* name;
        const Surface& sheet;
        bool (*part)(Pixel);
        bool atNose;
    } cases[] = {
        {"missile's magenta tail", h.Arrow, IsMagenta, false},
        {"bomb's red nose", h.Missile, IsRedEnd, true},
        {"bomb's green tail", h.Missile, IsGreenEnd, false},
    };
    for (const auto& c : cases) {
        for (int heading = 0; heading < 8; ++heading) {
            const Centroid part = CentroidOf(c.sheet, heading * kShotCell, 0, kShotCell, c.part);
            ASSERT_GT(part.count, 0) << c.name << ", heading " << heading;
            const double along = Along(part, heading, kShotCell);
            // Negating the value for tails lets one bound serve both ends. For example, a tail at
            // along = −3 passes as 3 > 2.5.
            EXPECT_GT(c.atNose ? along : -along, 2.5) << c.name << ", heading " << heading;
            EXPECT_LT(std::abs(Across(part, heading, kShotCell)), 1.5) << c.name << ", heading " << heading;
        }
    }
}

// --- The jet sheet.

TEST(PictureHoldersTest, SpriteCellsAreSeparatedByDarkRedLines) {
    const Surface& sprite = Holders().Sprite;
    for (int line = 1; line < 8; ++line)
        for (int y = 0; y < kSpriteSheetHeight; ++y)
            ASSERT_EQ(sprite.pixel(line * kSheetPitch - 1, y), kJetSeparator) << "column " << line * kSheetPitch - 1;
    for (int line = 1; line < 3; ++line)
        for (int x = 0; x < kSpriteSheetWidth; ++x)
            ASSERT_EQ(sprite.pixel(x, line * kSheetPitch - 1), kJetSeparator) << "row " << line * kSheetPitch - 1;
}

// A JetCell reads one heading's column of the jet sheet. Frames are stacked kSheetPitch rows
// apart, and the mask begins at kMaskRowY. jet() answers false outside the cell, so offset lookups
// near an edge count as no jet instead of reading a neighbouring cell.
class JetCell {
public:
    explicit JetCell(int heading) : left_(heading * kSheetPitch) {}

    Pixel frame(int f, int x, int y) const { return sprite().pixel(left_ + x, f * kSheetPitch + y); }
    Pixel mask(int x, int y) const { return sprite().pixel(left_ + x, kMaskRowY + y); }
    bool jet(int x, int y) const {
        return x >= 0 && y >= 0 && x < kJetCell && y < kJetCell && frame(0, x, y) != kBlack;
    }

private:
    static const Surface& sprite() { return Holders().Sprite; }
    int left_;
};

// The expected mask is black where the jet is drawn. It is also black on the checkerboard pixels
// (x + y even) that are not drawn but have jet ink kShadowX, kShadowY up and to the left, which is
// the silhouette shifted down and right. Everywhere else it is white. Both frames must have the
// same shape.
TEST(PictureHoldersTest, JetMasksHoldTheSilhouetteAndACheckeredShadowToTheLowerRight) {
    for (int heading = 0; heading < 8; ++heading) {
        const JetCell cell(heading);
        int silhouette = 0, shadow = 0, wrong = 0;
        for (int y = 0; y < kJetCell; ++y) {
            for (int x = 0; x < kJetCell; ++x) {
                const Pixel mask = cell.mask(x, y);
                const bool drawn = cell.jet(x, y);
                EXPECT_EQ(drawn, cell.frame(1, x, y) != kBlack) << "frames differ in shape at " << x << "," << y;
                const bool shadowed =
                    !drawn && (x + y) % 2 == 0 && cell.jet(x - kShadowX, y - kShadowY);
                const Pixel expected = drawn || shadowed ? kBlack : kWhite;
                // The commas run the three updates in order as one statement, and each bool adds 1
                // or 0.
                silhouette += drawn, shadow += shadowed, wrong += mask != expected;
            }
        }
        EXPECT_EQ(wrong, 0) << "heading " << heading;
        EXPECT_GT(silhouette, kJetCell * kJetCell / 6) << "heading " << heading << ": the jet is too small";
        EXPECT_GT(shadow, silhouette / 20) << "heading " << heading << ": no shadow to speak of";
    }
}

// Both flame colours must be clearly red, with red over twice green plus blue, and frame 1's red
// must be more than 60 above frame 0's. Each pixel that differs between the frames must be exactly
// frame 0's flame colour against frame 1's. There must be more than 20 such pixels and fewer than
// kJetCell² / 100.
TEST(PictureHoldersTest, JetFramesDifferOnlyInTheFlameDarkRedThenBrightRed) {
    EXPECT_GT(Red(kFlameFrame0), 2 * (Green(kFlameFrame0) + Blue(kFlameFrame0)));
    EXPECT_GT(Red(kFlameFrame1), 2 * (Green(kFlameFrame1) + Blue(kFlameFrame1)));
    EXPECT_LT(Red(kFlameFrame0) + 60, Red(kFlameFrame1));
    for (int heading = 0; heading < 8; ++heading) {
        const JetCell cell(heading);
        int flame = 0, wrong = 0;
        for (int y = 0; y < kJetCell; ++y) {
            for (int x = 0; x < kJetCell; ++x) {
                const Pixel first = cell.frame(0, x, y), second = cell.frame(1, x, y);
                if (first == second) continue;
                ++flame;
                wrong += first != kFlameFrame0 || second != kFlameFrame1;
            }
        }
        EXPECT_EQ(wrong, 0) << "heading " << heading;
        EXPECT_GT(flame, 20) << "heading " << heading;
        EXPECT_LT(flame, kJetCell * kJetCell / 100) << "heading " << heading;
    }
}

// How far the silhouette reaches from the cell's centre, forward and back along the
// heading and to either side across it.
struct Reach {
    double back = 0, forward = 0, left = 0, right = 0;
};

// Each inked pixel's centre, taken from the cell's centre, is projected onto the unit heading and
// its perpendicular. The largest extent each way is kept.
Reach ReachOf(const JetCell& cell, int heading) {
    const double length = std::hypot(kDirection[heading][0], kDirection[heading][1]);
    const double dx = kDirection[heading][0] / length, dy = kDirection[heading][1] / length;
    Reach reach;
    for (int y = 0; y < kJetCell; ++y) {
        for (int x = 0; x < kJetCell; ++x) {
            if (!cell.jet(x, y)) continue;
            const double cx = x + 0.5 - kJetCell / 2.0, cy = y + 0.5 - kJetCell / 2.0;
            const double along = cx * dx + cy * dy, across = -cx * dy + cy * dx;
            reach.forward = std::max(reach.forward, along), reach.back = std::max(reach.back, -along);
            reach.right = std::max(reach.right, across), reach.left = std::max(reach.left, -across);
        }
    }
    return reach;
}

// The jet counts as centred if its forward and back reach agree within 6 pixels and its sides
// within 3. It must be at least 150 long and 110 wide. The frame-0 flame's centroid must lie more
// than 70 behind the centre and within 2 of the axis.
TEST(PictureHoldersTest, JetIsCentredLargeAndFliesNoseFirstAlongItsHeading) {
    const Surface& sprite = Holders().Sprite;
    for (int heading = 0; heading < 8; ++heading) {
        const Reach reach = ReachOf(JetCell(heading), heading);
        EXPECT_NEAR(reach.forward, reach.back, 6) << "heading " << heading;
        EXPECT_NEAR(reach.left, reach.right, 3) << "heading " << heading;
        EXPECT_GE(reach.forward + reach.back, 150) << "heading " << heading;
        EXPECT_GE(reach.left + reach.right, 110) << "heading " << heading;
        const Centroid flame =
            CentroidOf(sprite, heading * kSheetPitch, 0, kJetCell, [](Pixel p) { return p == kFlameFrame0; });
        EXPECT_LT(Along(flame, heading, kJetCell), -70) << "heading " << heading << ": the flame is not at the tail";
        EXPECT_LT(std::abs(Across(flame, heading, kJetCell)), 2) << "heading " << heading;
    }
}

// --- The marks, drawn without masks.

// The outermost ring of pixels of a 60 x 60 mark.
template <typename Check>
void ForEachEdgePixel(const Surface& mark, Check check) {
    // Each corner pixel is checked twice, which changes nothing for a count that must stay zero.
    for (int i = 0; i < kMarkSize; ++i) {
        check(mark.pixel(i, 0)), check(mark.pixel(i, kMarkSize - 1));
        check(mark.pixel(0, i)), check(mark.pixel(kMarkSize - 1, i));
    }
}

// The mark's transparent colour is white for Rip and black for Spear and Bomb. The whole edge ring
// must be that colour, and the centre pixel (30, 30) must not be.
TEST(PictureHoldersTest, MarksAreTransparentAroundThemselves) {
    const PictureHolders& h = Holders();
    const struct {
        const char* name;
        const Surface& mark;
        Pixel transparent;
    } cases[] = {{"Rip", h.Rip, kWhite}, {"Spear", h.Spear, kBlack}, {"Bomb", h.Bomb, kBlack}};
    for (const auto& c : cases) {
        int edge = 0;
        ForEachEdgePixel(c.mark, [&](Pixel p) { edge += p != c.transparent; });
        EXPECT_EQ(edge, 0) << c.name;
        EXPECT_NE(c.mark.pixel(30, 30), c.transparent) << c.name << " shows nothing in the middle";
    }
}

// Every pixel must be exactly black or white. Black must cover more than a fifth of the mark.
TEST(PictureHoldersTest, TombstoneIsBlackAndWhiteOnly) {
    const Surface& rip = Holders().Rip;
    int black = 0;
    for (int y = 0; y < kMarkSize; ++y) {
        for (int x = 0; x < kMarkSize; ++x) {
            const Pixel p = rip.pixel(x, y);
            ASSERT_TRUE(p == kBlack || p == kWhite) << x << "," << y;
            black += p == kBlack;
        }
    }
    EXPECT_GT(black, kMarkSize * kMarkSize / 5);
}

// The 638 × 389 = 248182 pixels must be more than three quarters near black (channel sum under 24)
// and more than 1 % strongly blue. Both top corners must be exactly black.
TEST(PictureHoldersTest, LightningIsABlueBoltOnBlack) {
    const Surface& bolt = Holders().Lightning;
    int dark = 0, blue = 0;
    for (int y = 0; y < bolt.height(); ++y) {
        for (int x = 0; x < bolt.width(); ++x) {
            const Pixel p = bolt.pixel(x, y);
            dark += Red(p) + Green(p) + Blue(p) < 24;
            blue += Blue(p) > 160 && Blue(p) > Red(p) + 40;
        }
    }
    const int all = bolt.width() * bolt.height();
    EXPECT_GT(dark, all * 3 / 4);
    EXPECT_GT(blue, all / 100);
    EXPECT_EQ(bolt.pixel(0, 0), kBlack);
    EXPECT_EQ(bolt.pixel(bolt.width() - 1, 0), kBlack);
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

// A jet is drawn as the inked part of its cell only, row by row over its ink;
// on the built-in sheet that must leave exactly the pixels the whole cell
// leaves, and be smaller than it.
TEST(PictureHoldersTest, EachJetCellsInkedPartDrawsWhatTheWholeCellDraws) {
    // The background is a varied pattern, so a pixel drawn wrongly or left out is likely to change
    // the result. At 260 pixels square it holds a whole cell drawn at (30, 30), which reaches only
    // to 230.
    const Surface& sheet = Holders().Sprite;
    Surface background(260, 260);
    for (int y = 0; y < 260; ++y)
        for (int x = 0; x < 260; ++x) background.setPixel(x, y, Rgb(x, y, x ^ y));
    for (int heading = 0; heading < 8; ++heading)
        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE(::testing::Message() << "heading " << heading << ", frame " << frame);
            // The mask shares the cell's column, and its top row is kMaskRowY.
            const int sx = SpriteColumnX(heading), sy = SpriteFrameY(frame);
            Surface whole = background;
            // The reference draws the whole kJetCell square cell at (30, 30).
            MaskedBlit(whole, 30, 30, kJetCell, kJetCell, sheet, sx, sy, sx, kMaskRowY);
            // Drawing only the ink rectangle at the same offset must match the reference, so the
            // rest of the cell leaves the background untouched. MaskedBlitInk, which draws row by
            // row over the ink, must match it too.
            const CellInk ink = InkOf(sheet, sx, sy, sx, kMaskRowY, kJetCell, kJetCell);
            Surface part = background;
            MaskedBlit(part, 30 + ink.x, 30 + ink.y, ink.w, ink.h, sheet, sx + ink.x, sy + ink.y, sx + ink.x,
                       kMaskRowY + ink.y);
            EXPECT_EQ(part, whole);
            Surface rows = background;
            MaskedBlitInk(rows, 30, 30, ink, sheet, sx, sy, sx, kMaskRowY);
            EXPECT_EQ(rows, whole);
            // The ink must be non-empty and cover less than three quarters of the cell's area.
            EXPECT_GT(ink.w * ink.h, 0);
            EXPECT_LT(ink.w * ink.h, kJetCell * kJetCell * 3 / 4) << ink.w << " x " << ink.h;
        }
}

}  // namespace
}  // namespace vorlan
