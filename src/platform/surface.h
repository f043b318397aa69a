// A 32-bit RGB pixel buffer with the raster operations the drawing uses.
// It stands in for device contexts, picture holders and BitBlt.
#pragma once

#include <cstdint>
#include <memory>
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
    // A surface on width x height pixels of memory that another part lends it
    // (an image the window system reads); `memory` keeps that memory alive.
    Surface(int width, int height, std::shared_ptr<Pixel[]> memory);
    // A copy has pixels of its own, wherever the original's lie.
    Surface(const Surface& other);
    Surface& operator=(const Surface& other);
    Surface(Surface&& other) noexcept;
    Surface& operator=(Surface&& other) noexcept;

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    // New size, with pixels of its own; the contents become black.
    void resize(int width, int height);
    void fill(Pixel colour);

    // Reads outside the surface give black; writes outside it are dropped.
    Pixel pixel(int x, int y) const;
    void setPixel(int x, int y, Pixel colour);

    Pixel* bits() { return pixels_; }
    const Pixel* bits() const { return pixels_; }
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

    bool operator==(const Surface& other) const;

private:
    size_t count() const { return static_cast<size_t>(width_) * static_cast<size_t>(height_); }

    int width_ = 0;
    int height_ = 0;
    std::vector<Pixel> own_;         // the pixels, when they are the surface's own
    std::shared_ptr<Pixel[]> lent_;  // or the memory lent to it
    Pixel* pixels_ = nullptr;        // where they lie, either way
};

Pixel Combine(Pixel destination, Pixel source, RasterOp op);

}  // namespace vorlan
