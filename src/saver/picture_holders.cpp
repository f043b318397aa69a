/*
 * Builds the saver's picture sheets from drawn artwork. The jet sheet holds eight headings, each
 * with two flame frames and a mask carrying a dithered shadow. The missile and bomb sheets hold
 * eight headings with their masks below, the cloud sheets hold picture rows over mask rows, and
 * the remaining pictures are plain opaque copies. In a picture black means empty, and its mask is
 * white there and black wherever something is drawn. Even eighths use the upright pose and odd
 * ones the diagonal pose, each turned by quarter turns.
 */
#include "saver/picture_holders.h"

#include <QImage>
#include <QTransform>
#include <vector>

#include "assets/artwork.h"

namespace vorlan {

namespace {

using namespace sheet;

constexpr Pixel kBlack = Rgb(0, 0, 0);
constexpr Pixel kWhite = Rgb(255, 255, 255);
// Black in a picture means "nothing here", so a drawn colour that is black becomes this.
constexpr Pixel kDrawnBlack = Rgb(8, 8, 8);

// Headings count counter-clockwise from down-left; the artwork turns clockwise from up.
int EighthsClockwiseFromUp(int heading) { return (13 - heading) % 8; }

// Heading 5 gives (13 − 5) % 8 = 0, the upright pose. Heading 0 gives 5, the diagonal pose.
artwork::Pose PoseOf(int heading) {
    return EighthsClockwiseFromUp(heading) % 2 == 0 ? artwork::Pose::Up : artwork::Pose::UpRight;
}

QImage Turned(const QImage& image, int heading) {
    // Heading 0 gives 5 / 2 = 2 quarter turns, a half turn of the diagonal pose, so that it points
    // down-left.
    const int quarterTurns = EighthsClockwiseFromUp(heading) / 2;
    if (quarterTurns == 0) return image;
    return image.transformed(QTransform().rotate(90.0 * quarterTurns));
}

// Artwork at least half opaque counts as drawn; fainter edges become empty.
bool Drawn(QRgb argb) { return qAlpha(argb) >= 128; }

// The colour a picture of a masked sheet holds for one pixel of artwork.
Pixel PicturePixel(QRgb argb) {
    if (!Drawn(argb)) return kBlack;
    const QRgb colour = qUnpremultiply(argb);
    const Pixel pixel = Rgb(qRed(colour), qGreen(colour), qBlue(colour));
    // Without this, a drawn black pixel would read as empty and its mask would let the background
    // through.
    return pixel == kBlack ? kDrawnBlack : pixel;
}

Pixel MaskOf(Pixel picture) { return picture == kBlack ? kWhite : kBlack; }

// The artwork at (x, y) of the sheet, its mask at (x, maskY).
void PutMasked(Surface& sheet, const QImage& art, int x, int y, int maskY) {
    // Each artwork pixel writes both its picture colour and its mask colour, so the two rows stay
    // aligned pixel for pixel.
    for (int row = 0; row < art.height(); ++row) {
        for (int col = 0; col < art.width(); ++col) {
            const Pixel picture = PicturePixel(art.pixel(col, row));
            sheet.setPixel(x + col, y + row, picture);
            sheet.setPixel(x + col, maskY + row, MaskOf(picture));
        }
    }
}

Surface SurfaceOf(const QImage& opaque) {
    // Converting to RGB32 drops the alpha; these pictures have no mask.
    const QImage image = opaque.convertToFormat(QImage::Format_RGB32);
    Surface surface(image.width(), image.height());
    for (int row = 0; row < image.height(); ++row) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(row));
        for (int col = 0; col < image.width(); ++col) surface.setPixel(col, row, line[col]);
    }
    return surface;
}

// One heading of the jet: its two animation frames and its mask with the shadow.
class JetColumn {
public:
    JetColumn(const artwork::Jet& jet, int heading)
        : body_(kJetCell * kJetCell), flame_(kJetCell * kJetCell), silhouette_(kJetCell * kJetCell) {
        // Each heading turns both the body and flame images the same way, so the flame stays
        // behind the jet.
        const QImage body = Turned(jet.body, heading), flame = Turned(jet.flame, heading);
        for (int y = 0; y < kJetCell; ++y) {
            const auto* bodyLine = reinterpret_cast<const QRgb*>(body.constScanLine(y));
            const auto* flameLine = reinterpret_cast<const QRgb*>(flame.constScanLine(y));
            for (int x = 0; x < kJetCell; ++x) {
                const size_t at = index(x, y);
                body_[at] = PicturePixel(bodyLine[x]);
                flame_[at] = Drawn(flameLine[x]);
                // The silhouette covers the flame too, so the mask hides the background under the
                // exhaust in both frames.
                silhouette_[at] = flame_[at] || body_[at] != kBlack;
            }
        }
    }

    void putInto(Surface& sprite, int left) const {
        for (int y = 0; y < kJetCell; ++y) {
            // The sheet is addressed as rows kSpriteSheetWidth pixels long: frame 1 lies
            // kSheetPitch rows below frame 0, and the mask kMaskRowY rows below.
            Pixel* frame0 = sprite.bits() + static_cast<size_t>(y) * kSpriteSheetWidth + left;
            Pixel* frame1 = frame0 + static_cast<size_t>(kSheetPitch) * kSpriteSheetWidth;
            Pixel* mask = frame0 + static_cast<size_t>(kMaskRowY) * kSpriteSheetWidth;
            for (int x = 0; x < kJetCell; ++x) {
                const size_t at = index(x, y);
                frame0[x] = flame_[at] ? kFlameFrame0 : body_[at];
                frame1[x] = flame_[at] ? kFlameFrame1 : body_[at];
                // The mask is black under the jet and under its shadow. Shadow pixels stay black
                // in the picture, so the background shows through as dark.
                mask[x] = silhouette_[at] || shadowAt(x, y) ? kBlack : kWhite;
            }
        }
    }

private:
    static size_t index(int x, int y) { return static_cast<size_t>(y) * kJetCell + x; }

    bool jetAt(int x, int y) const {
        // Offsets that fall outside the cell count as no jet, so the shadow is clipped at the
        // cell's edge.
        return x >= 0 && y >= 0 && x < kJetCell && y < kJetCell && silhouette_[index(x, y)];
    }

    // The shadow is the silhouette moved by (kShadowX, kShadowY), kept only where x + y is even.
    // This checkerboard covers half its pixels.
    bool shadowAt(int x, int y) const { return (x + y) % 2 == 0 && jetAt(x - kShadowX, y - kShadowY); }

    std::vector<Pixel> body_;
    std::vector<bool> flame_;
    std::vector<bool> silhouette_;
};

Surface MakeSprite() {
    // Anything no column writes keeps the kJetSeparator colour.
    Surface sprite(kSpriteSheetWidth, kSpriteSheetHeight, kJetSeparator);
    const artwork::Jet up = artwork::DrawJet(artwork::Pose::Up);
    const artwork::Jet upRight = artwork::DrawJet(artwork::Pose::UpRight);
    for (int heading = 0; heading < 8; ++heading)
        JetColumn(PoseOf(heading) == artwork::Pose::Up ? up : upRight, heading).putInto(sprite, heading * kSheetPitch);
    return sprite;
}

template <typename Draw>
Surface MakeShotSheet(Draw draw) {
    Surface shots(kShotWidth, kShotHeight);
    // Each pose is drawn once and then turned for every heading that uses it.
    const QImage poses[] = {draw(artwork::Pose::Up), draw(artwork::Pose::UpRight)};
    for (int heading = 0; heading < 8; ++heading) {
        const QImage& pose = poses[PoseOf(heading) == artwork::Pose::Up ? 0 : 1];
        // Headings sit side by side in cells kShotCell wide, with the picture at row 0 and the
        // mask starting at row kShotCell.
        PutMasked(shots, Turned(pose, heading), heading * kShotCell, 0, kShotCell);
    }
    return shots;
}

// The cloud's picture rows, one black row, then the mask rows.
Surface MakeCloudSheet(const QImage& cloud) {
    // Picture height plus one row plus mask height: a cloud 10 rows high makes a sheet 21 rows
    // high, with its mask starting at row 11.
    Surface clouds(cloud.width(), 2 * cloud.height() + 1);
    PutMasked(clouds, cloud, 0, 0, cloud.height() + 1);
    return clouds;
}

}  // namespace

PictureHolders LoadPictureHolders() {
    const QSize bigCloud(kBigCloudWidth, kBigCloudRows), smallCloud(kSmallCloudWidth, kSmallCloudRows);
    PictureHolders holders;
    holders.Sprite = MakeSprite();
    holders.Arrow = MakeShotSheet(artwork::DrawMissile);
    holders.Missile = MakeShotSheet(artwork::DrawBomb);
    holders.BigEx = MakeCloudSheet(artwork::DrawFireCloud(bigCloud));
    holders.SmallEx = MakeCloudSheet(artwork::DrawFireCloud(smallCloud));
    holders.BigCom = MakeCloudSheet(artwork::DrawBlueCloud(bigCloud));
    holders.SmallCom = MakeCloudSheet(artwork::DrawBlueCloud(smallCloud));
    // These four pictures have no mask rows.
    holders.Rip = SurfaceOf(artwork::DrawTombstone());
    holders.Spear = SurfaceOf(artwork::DrawSplash());
    holders.Bomb = SurfaceOf(artwork::DrawCrater());
    holders.Lightning = SurfaceOf(artwork::DrawLightning());
    return holders;
}

}  // namespace vorlan
