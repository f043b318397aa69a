// The tombstone is drawn with AND alone, so it is pure black and white, pixel by pixel:
// white lets the ground show through, which is also how the inscription is cut.
#include <array>
#include <cmath>
#include <string_view>

#include "assets/artwork.h"

namespace vorlan::artwork {

namespace {

constexpr int kMark = 60;
constexpr QRgb kStone = 0xFF000000u;
constexpr QRgb kCut = 0xFFFFFFFFu;

// The stone: a slab 28 pixels wide, centred, under a round arch, standing on row 49.
constexpr double kLeft = 16, kRight = 44, kArchY = 18.5, kFoot = 50;

bool InStone(double x, double y, double inset) {
    const double radius = (kRight - kLeft) / 2 - inset;
    const double centreX = (kLeft + kRight) / 2;
    if (y > kFoot - inset) return false;
    if (y >= kArchY) return std::abs(x - centreX) <= radius;
    return std::hypot(x - centreX, y - kArchY) <= radius;
}

// A carved line two pixels inside the stone's edge.
bool OnCarvedBorder(double x, double y) { return InStone(x, y, 2) && !InStone(x, y, 3); }

bool InGround(int x, int y) { return y >= 50 && y <= 55 && x >= 5 && x <= 54 && ((x / 2 + y / 2) % 2 == 0); }

// Capitals three pixels wide and five high.
struct Glyph {
    char letter;
    std::array<std::string_view, 5> rows;
};
constexpr std::array<Glyph, 8> kGlyphs{{
    {'H', {"#.#", "#.#", "###", "#.#", "#.#"}},
    {'E', {"###", "#..", "##.", "#..", "###"}},
    {'R', {"##.", "#.#", "##.", "#.#", "#.#"}},
    {'L', {"#..", "#..", "#..", "#..", "###"}},
    {'I', {"#", "#", "#", "#", "#"}},
    {'S', {".##", "#..", ".#.", "..#", "##."}},
    {'P', {"##.", "#.#", "##.", "#..", "#.."}},
    {'+', {".#.", "###", ".#.", ".#.", ".#."}},
}};

const Glyph& GlyphOf(char letter) {
    for (const Glyph& glyph : kGlyphs)
        if (glyph.letter == letter) return glyph;
    return kGlyphs.back();
}

int Width(std::string_view text, int scale) {
    int width = -scale;
    for (char letter : text) width += (static_cast<int>(GlyphOf(letter).rows[0].size()) + 1) * scale;
    return width;
}

// Cuts a line of text, centred on the stone, with its top at row `top`.
void Engrave(QImage& image, std::string_view text, int top, int scale) {
    int x = static_cast<int>((kLeft + kRight) / 2) - Width(text, scale) / 2;
    for (char letter : text) {
        const Glyph& glyph = GlyphOf(letter);
        const int width = static_cast<int>(glyph.rows[0].size());
        for (int row = 0; row < 5 * scale; ++row)
            for (int col = 0; col < width * scale; ++col)
                if (glyph.rows[row / scale][col / scale] == '#') image.setPixel(x + col, top + row, kCut);
        x += (width + 1) * scale;
    }
}

}  // namespace

QImage DrawTombstone() {
    QImage image(kMark, kMark, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < kMark; ++y) {
        for (int x = 0; x < kMark; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const bool stone = InStone(px, py, 0) && !OnCarvedBorder(px, py);
            image.setPixel(x, y, stone || InGround(x, y) ? kStone : kCut);
        }
    }
    Engrave(image, "+", 8, 1);
    Engrave(image, "HERE", 17, 1);
    Engrave(image, "LIES", 24, 1);
    Engrave(image, "RIP", 33, 2);
    return image;
}

}  // namespace vorlan::artwork
