/*
 * Keeps an image as width × height Pixel values, row after row, in memory of its own (own_) or
 * memory lent through a shared pointer (lent_). pixels_ points at whichever is in use, so drawing
 * works alike on both. A copy always owns its memory, and resize lets go of lent memory. Reads and
 * writes outside the grid are skipped, and so are the parts of a copy outside either surface.
 */
#include "platform/surface.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace vorlan {

Surface::Surface(int width, int height, Pixel fill) { resize(width, height), this->fill(fill); }

// Null memory gives a 0 by 0 surface, and negative sizes become 0; memory given must hold width ×
// height pixels.
Surface::Surface(int width, int height, std::shared_ptr<Pixel[]> memory)
    : width_(memory ? std::max(0, width) : 0),
      height_(memory ? std::max(0, height) : 0),
      lent_(std::move(memory)),
      pixels_(lent_.get()) {}

// A copy owns its pixels even when the other's are lent, so it never writes into the lender's
// memory.
Surface::Surface(const Surface& other)
    : width_(other.width_),
      height_(other.height_),
      own_(other.pixels_, other.pixels_ + other.count()),
      pixels_(own_.data()) {}

Surface& Surface::operator=(const Surface& other) {
    if (this != &other) *this = Surface(other);
    return *this;
}

// Moving own_ keeps its buffer, so the taken pixels_ still points into it; the source is left 0 by
// 0 with no pixels.
Surface::Surface(Surface&& other) noexcept
    : width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)),
      own_(std::move(other.own_)),
      lent_(std::move(other.lent_)),
      pixels_(std::exchange(other.pixels_, nullptr)) {}

Surface& Surface::operator=(Surface&& other) noexcept {
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
    own_ = std::move(other.own_);
    lent_ = std::move(other.lent_);
    pixels_ = std::exchange(other.pixels_, nullptr);
    return *this;
}

bool Surface::operator==(const Surface& other) const {
    return width_ == other.width_ && height_ == other.height_ && std::equal(pixels_, pixels_ + count(), other.pixels_);
}

void Surface::resize(int width, int height) {
    width_ = std::max(0, width);
    height_ = std::max(0, height);
    lent_.reset();
    own_.assign(count(), Rgb(0, 0, 0));
    pixels_ = own_.data();
}

void Surface::fill(Pixel colour) { std::fill(pixels_, pixels_ + count(), colour | kOpaque); }

Pixel Surface::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgb(0, 0, 0);
    // Row y starts y × width pixels in; size_t keeps the product from overflowing int.
    return pixels_[static_cast<size_t>(y) * width_ + x];
}

void Surface::setPixel(int x, int y, Pixel colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = colour | kOpaque;
}

// Works bit by bit: SRCINVERT of 0x00FF00 over 0x0000FF gives 0x00FFFF before kOpaque is ORed in.
// An unknown op leaves the destination as it was.
Pixel Combine(Pixel destination, Pixel source, RasterOp op) {
    switch (op) {
        case RasterOp::SRCCOPY: return source | kOpaque;
        case RasterOp::SRCAND: return (destination & source) | kOpaque;
        case RasterOp::SRCINVERT: return (destination ^ source) | kOpaque;
        case RasterOp::SRCPAINT: return (destination | source) | kOpaque;
    }
    return destination;
}

namespace {

// Clips one axis of a copy: moves the start of both rectangles and shortens the
// length until both lie inside their surfaces.
bool ClipAxis(int& to, int& from, int& length, int toSize, int fromSize) {
    // With to = -3, from = 5, length = 10, toSize = 100 and fromSize = 12: from becomes 8, length
    // 7, to 0, then length = min(7, 100, 4) = 4.
    if (to < 0) from -= to, length += to, to = 0;
    if (from < 0) to -= from, length += from, from = 0;
    length = std::min({length, toSize - to, fromSize - from});
    return length > 0;
}

template <RasterOp Op>
void BlitRows(Pixel* to, int toStride, const Pixel* from, int fromStride, int w, int h) {
    for (int row = 0; row < h; ++row) {
        Pixel* out = to + static_cast<size_t>(row) * toStride;
        const Pixel* in = from + static_cast<size_t>(row) * fromStride;
        for (int col = 0; col < w; ++col) out[col] = Combine(out[col], in[col], Op);
    }
}

}  // namespace

void Surface::bitBlt(int x, int y, int w, int h, const Surface& source, int sx, int sy, RasterOp op) {
    // Both axes are clipped before any pointer is formed, so to and from point inside their
    // surfaces.
    if (!ClipAxis(x, sx, w, width_, source.width_) || !ClipAxis(y, sy, h, height_, source.height_)) return;
    Pixel* to = pixels_ + static_cast<size_t>(y) * width_ + x;
    const Pixel* from = source.pixels_ + static_cast<size_t>(sy) * source.width_ + sx;
    switch (op) {
        // Copies the rows as they are, without ORing in kOpaque as Combine would.
        case RasterOp::SRCCOPY:
            for (int row = 0; row < h; ++row)
                std::copy_n(from + static_cast<size_t>(row) * source.width_, w,
                            to + static_cast<size_t>(row) * width_);
            break;
        case RasterOp::SRCAND: BlitRows<RasterOp::SRCAND>(to, width_, from, source.width_, w, h); break;
        case RasterOp::SRCINVERT: BlitRows<RasterOp::SRCINVERT>(to, width_, from, source.width_, w, h); break;
        case RasterOp::SRCPAINT: BlitRows<RasterOp::SRCPAINT>(to, width_, from, source.width_, w, h); break;
    }
}

void Surface::stretchBlt(int x, int y, int w, int h, const Surface& source, int sx, int sy, int sw, int sh,
                         RasterOp op) {
    // Only the destination size may be negative, which mirrors the image; an empty source or
    // source size draws nothing.
    if (w == 0 || h == 0 || sw <= 0 || sh <= 0 || source.empty()) return;
    const bool mirrorX = w < 0, mirrorY = h < 0;
    // A mirrored rectangle extends from (x, y) to the left or upwards.
    const int left = mirrorX ? x + w + 1 : x, top = mirrorY ? y + h + 1 : y;
    // With x = 10 and w = -4, left is 7 and width 4: columns 7 to 10, read from the source's right
    // end first.
    const int width = std::abs(w), height = std::abs(h);
    for (int row = std::max(0, -top); row < height && top + row < height_; ++row) {
        const int step = mirrorY ? height - 1 - row : row;
        // The step is scaled in 64 bits so the product cannot overflow; with sh = 10 and height =
        // 4, steps 0 to 3 read rows sy + 0, 2, 5 and 7.
        const int fromY = sy + static_cast<int>(static_cast<int64_t>(step) * sh / height);
        if (fromY < 0 || fromY >= source.height_) continue;
        for (int col = std::max(0, -left); col < width && left + col < width_; ++col) {
            const int across = mirrorX ? width - 1 - col : col;
            const int fromX = sx + static_cast<int>(static_cast<int64_t>(across) * sw / width);
            if (fromX < 0 || fromX >= source.width_) continue;
            Pixel& out = pixels_[static_cast<size_t>(top + row) * width_ + left + col];
            out = Combine(out, source.pixels_[static_cast<size_t>(fromY) * source.width_ + fromX], op);
        }
    }
}

void Surface::invertRect(int x, int y, int w, int h) {
    const int left = std::max(0, x), top = std::max(0, y);
    // A zero or negative width or height makes right ≤ left or bottom ≤ top, so nothing is
    // inverted.
    const int right = std::min(width_, x + w), bottom = std::min(height_, y + h);
    for (int row = top; row < bottom; ++row)
        for (int col = left; col < right; ++col) pixels_[static_cast<size_t>(row) * width_ + col] ^= 0x00FFFFFFu;
}

}  // namespace vorlan
