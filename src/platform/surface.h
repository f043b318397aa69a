// A 32-bit RGB pixel buffer with the raster operations the drawing uses.
// It stands in for device contexts, picture holders and BitBlt.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace vorlan {

// Pixels are 0xFFRRGGBB; the raster operations act on the 24 colour bits.
using Pixel = uint32_t;
constexpr Pixel kOpaque = 0xFF000000u;

constexpr Pixel Rgb(int r, int g, int b) {
    return kOpaque | (static_cast<Pixel>(r & 0xFF) << 16) | (static_cast<Pixel>(g & 0xFF) << 8) |
           static_cast<Pixel>(b & 0xFF);
}

enum class RasterOp : uint32_t {
    SRCCOPY = 0xCC0020,
    SRCAND = 0x8800C6,
    SRCINVERT = 0x660046,
    SRCPAINT = 0xEE0086,
};

class Surface {
public:
    Surface() = default;
    Surface(int width, int height, Pixel fill = Rgb(0, 0, 0));

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }

    // New size; the contents become black.
    void resize(int width, int height);
    void fill(Pixel colour);

    // Reads outside the surface give black; writes outside it are dropped.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel colour);

    Pixel* bits() { return pixels_.data(); }
    const Pixel* bits() const { return pixels_.data(); }
    int bytesPerLine() const { return width_ * static_cast<int>(sizeof(Pixel)); }

    // Combines the source rectangle at (sx, sy) into this surface at (x, y).
    // The rectangle is clipped to both surfaces.
    void bitBlt(int x, int y, int w, int h, const Surface& source, int sx, int sy, RasterOp op);

    // Scales the source rectangle onto the destination rectangle, nearest pixel.
    // A negative destination width or height mirrors the picture along that axis.
    void stretchBlt(int x, int y, int w, int h, const Surface& source, int sx, int sy, int sw, int sh,
                    RasterOp op);

    // Inverts the colour bits of every pixel in the rectangle, clipped to the surface.
    void invertRect(int x, int y, int w, int h);

    // Trades pixels and size with another surface, without copying.
    void swap(Surface& other) noexcept {
        std::swap(width_, other.width_);
        std::swap(height_, other.height_);
        pixels_.swap(other.pixels_);
    }

    bool operator==(const Surface& other) const = default;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> pixels_;
};

Pixel Combine(Pixel destination, Pixel source, RasterOp op);

}  // namespace vorlan
