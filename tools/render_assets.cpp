// Writes PNG renders of every picture holder, and of the pictures drawn the way the saver
// draws them over a light and a dark background, so a person can look at them:
//   render_assets <folder>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <cstdio>

#include "assets/assets.h"
#include "saver/picture_holders.h"

namespace {

using vorlan::PictureHolders;
using vorlan::RasterOp;
using vorlan::Surface;
namespace sheet = vorlan::sheet;

QImage ImageOf(const Surface& surface) {
    QImage image(surface.width(), surface.height(), QImage::Format_RGB32);
    for (int y = 0; y < surface.height(); ++y)
        for (int x = 0; x < surface.width(); ++x) image.setPixel(x, y, surface.pixel(x, y));
    return image;
}

// Converting to RGB32 first means image.pixel reads the same 32-bit layout whatever format the
// source picture had.
Surface SurfaceOf(const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    Surface surface(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) surface.setPixel(x, y, image.pixel(x, y));
    return surface;
}

// A desktop-like background: a gradient with a few windows on it.
Surface Background(QSize size, bool light) {
    // The image starts uninitialised, but the gradient fill below covers every pixel before
    // anything else is drawn.
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, light ? QColor(222, 232, 244) : QColor(20, 26, 40));
    sky.setColorAt(1, light ? QColor(186, 206, 226) : QColor(44, 52, 70));
    painter.fillRect(image.rect(), sky);
    painter.setPen(Qt::NoPen);
    const QColor panel = light ? QColor(250, 250, 250) : QColor(60, 64, 76);
    const QColor bar = light ? QColor(70, 120, 200) : QColor(30, 90, 150);
    for (int i = 0; i < 3; ++i) {
        // The windows sit at x 90, 610 and 1130 and y 60, 130 and 200, each 420 by 260. The last
        // one ends at x 1550 and y 460, so all three fit the 1700 by 470 scenes.
        const QRect window(90 + i * 520, 60 + i * 70, 420, 260);
        painter.fillRect(window, panel);
        // Trimming 236 rows off the bottom of the 260-row window leaves its top 24 rows, which are
        // painted as a title bar.
        painter.fillRect(window.adjusted(0, 0, 0, -236), bar);
    }
    return SurfaceOf(image);
}

// The AND with the mask at (mx, my) clears the cell first, then the XOR with the picture at (px,
// py) paints into it. In the other order the XOR would mix the picture with the background before
// the mask cut it out.
void Masked(Surface& target, int x, int y, int w, int h, const Surface& sheet, int px, int py, int mx, int my) {
    target.bitBlt(x, y, w, h, sheet, mx, my, RasterOp::SRCAND);
    target.bitBlt(x, y, w, h, sheet, px, py, RasterOp::SRCINVERT);
}

// Both frames of the jet at every heading, over the background, as the saver draws them.
Surface JetsOver(const PictureHolders& holders, bool light) {
    Surface scene = Background({1700, 470}, light);
    // Frames go in rows at y 20 and 250, and headings in columns every 210 pixels from x 20 to
    // 1490. Each picture is taken from column heading times kSheetPitch and row frame times
    // kSheetPitch of the sheet, and its mask from the same column on row kMaskRowY.
    for (int frame = 0; frame < 2; ++frame)
        for (int heading = 0; heading < 8; ++heading)
            Masked(scene, 20 + heading * 210, 20 + frame * 230, vorlan::kJetCell, vorlan::kJetCell, holders.Sprite,
                   heading * vorlan::kSheetPitch, frame * vorlan::kSheetPitch, heading * vorlan::kSheetPitch, vorlan::kMaskRowY);
    return scene;
}

// Everything else over the background: marks, clouds, shots and the lightning.
Surface ShotsOver(const PictureHolders& holders, bool light) {
    Surface scene = Background({1700, 470}, light);
    // The source and target are both 638 by 389, so the stretch copies one to one. SRCPAINT ORs
    // the lightning in, so its black pixels leave the background unchanged.
    scene.stretchBlt(1000, 10, 638, 389, holders.Lightning, 0, 0, 638, 389, RasterOp::SRCPAINT);
    // Rip is ANDed onto the scene, while Spear and Bomb are XORed, so each shows the raster
    // operation it is drawn with here.
    scene.bitBlt(40, 40, 60, 60, holders.Rip, 0, 0, RasterOp::SRCAND);
    scene.bitBlt(140, 40, 60, 60, holders.Spear, 0, 0, RasterOp::SRCINVERT);
    scene.bitBlt(240, 40, 60, 60, holders.Bomb, 0, 0, RasterOp::SRCINVERT);
    const Surface* big[] = {&holders.BigEx, &holders.BigCom};
    const Surface* small[] = {&holders.SmallEx, &holders.SmallCom};
    for (int i = 0; i < 2; ++i) {
        // Each cloud holder keeps its picture at the top and its mask further down, starting at
        // the row given by the matching MaskY constant.
        Masked(scene, 360 + i * 200, 40, sheet::kSmallCloudWidth, vorlan::kSmallCloudRows, *small[i], 0, 0, 0,
               vorlan::kSmallCloudMaskY);
        Masked(scene, 440 + i * 200, 40, sheet::kBigCloudWidth, vorlan::kBigCloudRows, *big[i], 0, 0, 0,
               vorlan::kBigCloudMaskY);
    }
    const Surface* shots[] = {&holders.Arrow, &holders.Missile};
    // Arrows go on the row at y 160 and missiles at y 200. Each shot sheet holds eight heading
    // cells in its first row, with their masks one cell lower.
    for (int kind = 0; kind < 2; ++kind)
        for (int heading = 0; heading < 8; ++heading)
            Masked(scene, 40 + heading * 40, 160 + kind * 40, vorlan::kShotCell, vorlan::kShotCell, *shots[kind],
                   heading * vorlan::kShotCell, 0, heading * vorlan::kShotCell, vorlan::kShotCell);
    return scene;
}

// Fast transformation enlarges by repeating pixels, so each source pixel becomes a hard-edged 6 by
// 6 or 8 by 8 block.
QImage Enlarged(const QImage& image, int factor) {
    return image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// A failure is reported by name and returned; the callers decide whether to go on.
bool Save(const QDir& folder, const QString& name, const QImage& image) {
    const bool saved = image.save(folder.filePath(name + QStringLiteral(".png")));
    if (!saved) std::fprintf(stderr, "render_assets: cannot write %s\n", qPrintable(name));
    return saved;
}

bool SaveHolders(const QDir& folder, const PictureHolders& holders) {
    const std::pair<const char*, const Surface*> named[] = {
        {"Sprite", &holders.Sprite},   {"Arrow", &holders.Arrow},         {"Missile", &holders.Missile},
        {"BigEx", &holders.BigEx},     {"SmallEx", &holders.SmallEx},     {"BigCom", &holders.BigCom},
        {"SmallCom", &holders.SmallCom}, {"Rip", &holders.Rip},           {"Spear", &holders.Spear},
        {"Bomb", &holders.Bomb},       {"Lightning", &holders.Lightning},
    };
    bool saved = true;
    for (const auto& [name, surface] : named) {
        const QImage image = ImageOf(*surface);
        // Because of the &=, every holder is still written after an earlier one fails, and the
        // result records any failure.
        saved &= Save(folder, QLatin1String(name), image);
        // The small ones once more, enlarged, to see their pixels.
        if (image.width() <= 120)
            saved &= Save(folder, QLatin1String(name) + QStringLiteral("-x6"), Enlarged(image, 6));
    }
    return saved;
}

bool SaveScenes(const QDir& folder, const PictureHolders& holders) {
    bool saved = true;
    // Two passes, light then dark, give four scene files.
    for (bool light : {true, false}) {
        const QString tone = light ? QStringLiteral("light") : QStringLiteral("dark");
        saved &= Save(folder, QStringLiteral("jets-over-") + tone, ImageOf(JetsOver(holders, light)));
        saved &= Save(folder, QStringLiteral("shots-over-") + tone, ImageOf(ShotsOver(holders, light)));
    }
    return saved;
}

bool SaveDialogPictures(const QDir& folder) {
    const QImage jet = vorlan::VorlanBckPicture();
    const QIcon icon = vorlan::ProgramIcon();
    // The && stops at the first picture that cannot be saved, unlike the &= loops above.
    return Save(folder, QStringLiteral("VorlanBck"), jet) &&
           Save(folder, QStringLiteral("VorlanBck-square"), vorlan::VorlanBckPicture({306, 306})) &&
           Save(folder, QStringLiteral("AboutBadge"), vorlan::AboutBadge()) &&
           Save(folder, QStringLiteral("AboutBadge-380"), vorlan::AboutBadge({380, 380})) &&
           Save(folder, QStringLiteral("icon-16-x8"), Enlarged(icon.pixmap(16, 16).toImage(), 8)) &&
           Save(folder, QStringLiteral("icon-32-x8"), Enlarged(icon.pixmap(32, 32).toImage(), 8)) &&
           Save(folder, QStringLiteral("icon-256"), icon.pixmap(256, 256).toImage());
}

}  // namespace

int main(int argc, char* argv[]) {
    // Without a display the offscreen platform is used, unless the caller chose one. It must be
    // set before the application object below is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    // mkpath of "." creates the folder itself, with any missing parents.
    if (!folder.mkpath(QStringLiteral("."))) {
        std::fprintf(stderr, "render_assets: cannot make %s\n", argv[1]);
        return 1;
    }
    const PictureHolders holders = vorlan::LoadPictureHolders();
    // The three groups run in order, and a failed group stops the ones after it.
    const bool saved = SaveHolders(folder, holders) && SaveScenes(folder, holders) && SaveDialogPictures(folder);
    return saved ? 0 : 1;
}
