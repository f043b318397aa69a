/*
 * Shared helpers for the artwork code: blank canvases, SVG rendering, painting one layer inside
 * another and hardening edges. Every image they return is Format_ARGB32_Premultiplied, and each
 * loader registers the compiled-in resources before reading them.
 */
#include "assets/image_tools.h"

#include <QPainter>
#include <QSvgRenderer>

// Outside any namespace, as the macro requires.
static void InitialiseAssetsResources() { Q_INIT_RESOURCE(assets); }

namespace vorlan::artwork {

void RegisterResources() {
    // A function-local static is initialised once, so only the first call registers the resources.
    static const bool registered = (InitialiseAssetsResources(), true);
    (void)registered;
}

QImage TransparentImage(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage RenderSvg(const QString& resource, QSize size, double degrees) {
    RegisterResources();
    QSvgRenderer renderer(resource);
    Q_ASSERT_X(renderer.isValid(), "RenderSvg", qPrintable(resource));
    QImage image = TransparentImage(size);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Rotates about the image centre rather than its top-left corner.
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    painter.translate(centre);
    painter.rotate(degrees);
    painter.translate(-centre);
    renderer.render(&painter, QRectF(QPointF(0, 0), size));
    return image;
}

void PaintAtop(QImage& base, const QImage& layer) {
    QPainter painter(&base);
    // SourceAtop keeps the base's alpha and puts the layer's colour only where the base is
    // covered.
    painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    painter.drawImage(0, 0, layer);
}

void HardenEdges(QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            if (qAlpha(pixel) < 128) {
                line[x] = 0;
            } else {
                // Unpremultiplying first keeps the true colour: a half-covered red pixel (128, 0,
                // 0, alpha 128) becomes (255, 0, 0) at full alpha, not a darker red.
                const QRgb straight = qUnpremultiply(pixel);
                line[x] = qRgba(qRed(straight), qGreen(straight), qBlue(straight), 255);
            }
        }
    }
}

QImage LoadPicture(const QString& resource) {
    RegisterResources();
    QImage image(resource);
    Q_ASSERT_X(!image.isNull(), "LoadPicture", qPrintable(resource));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

}  // namespace vorlan::artwork
