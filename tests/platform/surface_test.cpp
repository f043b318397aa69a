// The raster primitives every picture is drawn with, on pictures in which every
// pixel differs, so a pixel taken from the wrong place or put in the wrong
// place shows.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "platform/surface.h"

namespace vorlan {
namespace {

// Each pixel names its place: red = x, green = y, blue = a tag per picture.
Surface Gradient(int w, int h, int tag) {
    // Red is x * 7 + 1 and green y * 11 + 2, so (2, 3) becomes Rgb(15, 35, tag); at the sizes used
    // here, up to 20 by 14, no two pixels of one picture match and the tag keeps pictures apart.
    Surface surface(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) surface.setPixel(x, y, Rgb(x * 7 + 1, y * 11 + 2, tag));
    return surface;
}

struct Rect {
    int x, y, w, h;
};

// What a copy must give at (px, py): the source pixel it maps to, or nothing
// where the destination keeps its own.
std::optional<Pixel> Expected(int px, int py, Rect to, int sx, int sy, const Surface& source) {
    // With a zero or negative width or height no pixel passes this test, so such a rectangle is
    // expected to copy nothing.
    if (px < to.x || py < to.y || px >= to.x + to.w || py >= to.y + to.h) return std::nullopt;
    // The offset into the rectangle is added to the source origin: for the inside case, rectangle
    // {4, 3, 6, 5} from (2, 1), the destination pixel (5, 4) takes the source pixel (3, 2).
    const int fx = sx + px - to.x, fy = sy + py - to.y;
    // A mapped place outside the source also keeps the destination's own pixel.
    if (fx < 0 || fy < 0 || fx >= source.width() || fy >= source.height()) return std::nullopt;
    return source.pixel(fx, fy);
}

TEST(Surface, BitBltCopiesTheOverlapAndClipsAtEveryEdgeOfBothSurfaces) {
    const Surface source = Gradient(12, 9, 3);
    const struct { const char* name; Rect to; int sx, sy; } cases[] = {
        {"inside", {4, 3, 6, 5}, 2, 1},
        {"past the left edge", {-3, 2, 6, 4}, 0, 0},
        {"past the top edge", {2, -4, 5, 7}, 1, 0},
        {"past the right edge", {15, 3, 8, 4}, 0, 2},
        {"past the bottom edge", {3, 12, 5, 6}, 2, 0},
        {"from before the source's left", {5, 2, 6, 4}, -3, 1},
        {"from before the source's top", {5, 2, 6, 5}, 1, -2},
        {"from past the source's right", {2, 2, 8, 3}, 8, 0},
        {"from past the source's bottom", {2, 2, 4, 8}, 0, 5},
        {"over every edge at once", {-2, -3, 30, 30}, -1, -1},
        {"wholly outside", {40, 40, 5, 5}, 0, 0},
        {"empty", {3, 3, 0, 4}, 0, 0},
        {"negative size", {6, 6, -3, -3}, 0, 0},
    };
    for (const auto& c : cases) {
        // Each case starts from the same fresh 20 by 14 picture, larger than the 12 by 9 source.
        const Surface before = Gradient(20, 14, 200);
        Surface target = before;
        target.bitBlt(c.to.x, c.to.y, c.to.w, c.to.h, source, c.sx, c.sy, RasterOp::SRCCOPY);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x)
                ASSERT_EQ(target.pixel(x, y), Expected(x, y, c.to, c.sx, c.sy, source).value_or(before.pixel(x, y)))
                    << c.name << " at " << x << "," << y;
    }
}

TEST(Surface, EveryRasterOpCombinesEachPixelWithItsOwnCounterpart) {
    const Surface source = Gradient(6, 5, 0x5A);
    // For SRCINVERT the XOR is ORed with kOpaque, so the op must leave those bits set rather than
    // flip them.
    const struct { RasterOp op; Pixel (*combine)(Pixel, Pixel); } cases[] = {
        {RasterOp::SRCCOPY, [](Pixel, Pixel s) { return s; }},
        {RasterOp::SRCAND, [](Pixel d, Pixel s) { return d & s; }},
        {RasterOp::SRCINVERT, [](Pixel d, Pixel s) { return (d ^ s) | kOpaque; }},
        {RasterOp::SRCPAINT, [](Pixel d, Pixel s) { return d | s; }},
    };
    for (const auto& c : cases) {
        const Surface before = Gradient(9, 8, 0xC3);
        Surface target = before;
        // At x = -1 the first copied column is clipped away, so source column 0 never shows and
        // target columns 0 to 4 take source columns 1 to 5; rows 2 to 6 take source rows 0 to 4
        // and row 7 stays as it was.
        target.bitBlt(-1, 2, 6, 5, source, 0, 0, c.op);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 9; ++x) {
                const auto from = Expected(x, y, {-1, 2, 6, 5}, 0, 0, source);
                const Pixel want = from ? c.combine(before.pixel(x, y), *from) : before.pixel(x, y);
                ASSERT_EQ(target.pixel(x, y), want) << static_cast<uint32_t>(c.op) << " at " << x << "," << y;
            }
    }
}

// A mirrored stretch runs from (x, y) to the left or upwards: the source's first
// column lands at x, its next one at x - 1.
TEST(Surface, StretchBltScalesAndMirrorsInXInYAndBoth) {
    const Surface source = Gradient(4, 3, 9);
    // A negative width or height mirrors that axis; scale is how many target pixels each source
    // pixel covers, the 4 by 3 source being drawn at |w| by |h|.
    const struct { const char* name; int x, y, w, h; bool mirrorX, mirrorY; int scale; } cases[] = {
        {"as it is", 2, 1, 4, 3, false, false, 1},
        {"mirrored in x", 9, 1, -4, 3, true, false, 1},
        {"mirrored in y", 2, 7, 4, -3, false, true, 1},
        {"mirrored in both", 9, 7, -4, -3, true, true, 1},
        {"doubled and mirrored in both", 11, 9, -8, -6, true, true, 2},
        {"doubled, cut at the left and top", -3, -2, 8, 6, false, false, 2},
        {"mirrored past the right and bottom edges", 14, 11, -4, -3, true, true, 1},
    };
    for (const auto& c : cases) {
        Surface target(12, 10, Rgb(0, 0, 0));
        target.stretchBlt(c.x, c.y, c.w, c.h, source, 0, 0, 4, 3, RasterOp::SRCCOPY);
        // A mirrored span covers x + w + 1 to x: for mirrored in x, x = 9 and w = -4 give columns
        // 6 to 9, with source column 0 at 9 and column 3 at 6.
        const int left = c.mirrorX ? c.x + c.w + 1 : c.x, top = c.mirrorY ? c.y + c.h + 1 : c.y;
        const int width = std::abs(c.w), height = std::abs(c.h);
        for (int y = 0; y < target.height(); ++y)
            for (int x = 0; x < target.width(); ++x) {
                Pixel want = Rgb(0, 0, 0);
                if (x >= left && x < left + width && y >= top && y < top + height) {
                    // Doubled and mirrored in both, x = 11 and w = -8, gives col 0 at 11 and col 1
                    // at 10, both source column 0; mirrored past the edges, x = 14, leaves only
                    // target column 11, showing col 3.
                    const int col = c.mirrorX ? c.x - x : x - left, row = c.mirrorY ? c.y - y : y - top;
                    want = source.pixel(col / c.scale, row / c.scale);
                }
                ASSERT_EQ(target.pixel(x, y), want) << c.name << " at " << x << "," << y;
            }
    }
}

TEST(Surface, InvertRectFlipsTheColourBitsInsideTheClippedRectangleOnly) {
    const Surface before = Gradient(8, 6, 0x35);
    Surface target = before;
    // Clipped to the 8 by 6 surface, columns -2 to 2 and rows 3 to 11 become columns 0 to 2 and
    // rows 3 to 5.
    target.invertRect(-2, 3, 5, 9);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const bool inside = x < 3 && y >= 3;
            ASSERT_EQ(target.pixel(x, y), inside ? before.pixel(x, y) ^ 0x00FFFFFFu : before.pixel(x, y))
                << x << "," << y;
        }
}

// A surface on lent memory draws there; its copies have pixels of their own,
// and the memory lives as long as any surface still on it.
TEST(Surface, OnLentMemoryDrawsThereAndItsCopiesDoNot) {
    auto memory = std::shared_ptr<Pixel[]>(new Pixel[12]());
    std::weak_ptr<Pixel[]> watch = memory;
    Surface lent(4, 3, memory);
    // From here only surfaces own the memory, so each later lock of watch succeeds only while one
    // of them still holds it.
    memory.reset();
    lent.fill(Rgb(1, 2, 3));
    lent.bitBlt(1, 1, 2, 2, Gradient(2, 2, 9), 0, 0, RasterOp::SRCCOPY);
    // Index 5 is row 1 times width 4 plus column 1, where the copy put the source's first pixel.
    EXPECT_EQ(watch.lock()[5], Gradient(2, 2, 9).pixel(0, 0));

    const Surface copy = lent;
    EXPECT_EQ(copy, lent);
    EXPECT_NE(copy.bits(), lent.bits());
    Surface assigned;
    assigned = lent;
    assigned.invertRect(0, 0, 4, 3);
    EXPECT_EQ(lent, copy) << "a copy drew on the lent memory";

    Surface moved = std::move(lent);
    EXPECT_EQ(moved.bits(), watch.lock().get()) << "a move left the lent memory";
    EXPECT_TRUE(lent.empty());
    // Resizing lets go of the lent memory, and the result matches a new 2 by 2 surface, so no old
    // pixel is kept.
    moved.resize(2, 2);
    EXPECT_TRUE(watch.expired()) << "a resized surface still holds the lent memory";
    EXPECT_EQ(moved, Surface(2, 2));

    EXPECT_TRUE(Surface(4, 3, nullptr).empty()) << "no memory, no pixels";
}

}  // namespace
}  // namespace vorlan
