// The jet: four SVG layers drawn at the pose's angle, then given a hard edge and a dark
// one-pixel rim, which keeps the silhouette crisp over any background.
#include <QPainter>

#include "assets/artwork.h"
#include "assets/image_tools.h"

namespace vorlan::artwork {

namespace {

constexpr QSize kJetCell{200, 200};

// UpRight is the Up drawing turned 45 degrees clockwise.
double Degrees(Pose pose) { return pose == Pose::Up ? 0 : 45; }

QImage JetLayer(const char* name, Pose pose) {
    return RenderSvg(QStringLiteral(":/vorlan/pictures/%1.svg").arg(QLatin1String(name)), kJetCell, Degrees(pose));
}

// Pixels outside the image count as unpainted, so body pixels on the image border are rim.
bool Painted(const QImage& image, int x, int y) {
    if (x < 0 || y < 0 || x >= image.width() || y >= image.height()) return false;
    return qAlpha(image.pixel(x, y)) != 0;
}

// A pixel is on the rim when any of its four neighbours is covered by neither body nor flame, so
// where flame meets the body no dark line is drawn.
bool OnRim(const QImage& body, const QImage& flame, int x, int y) {
    static constexpr int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : kSteps) {
        const int nx = x + step[0], ny = y + step[1];
        if (!Painted(body, nx, ny) && !Painted(flame, nx, ny)) return true;
    }
    return false;
}

// Mixes two fifths of the colour with three fifths of 22: a channel of 200 becomes (400 + 66) / 5
// = 93.
QRgb Darkened(QRgb colour) {
    constexpr int kRim = 22;
    auto blend = [](int channel) { return (channel * 2 + kRim * 3) / 5; };
    return qRgba(blend(qRed(colour)), blend(qGreen(colour)), blend(qBlue(colour)), 255);
}

void DarkenRim(QImage& body, const QImage& flame) {
    const QImage original = body;
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (Painted(original, x, y) && OnRim(original, flame, x, y))
                body.setPixel(x, y, Darkened(original.pixel(x, y)));
}

void ClearUnder(QImage& body, const QImage& flame) {
    for (int y = 0; y < body.height(); ++y)
        for (int x = 0; x < body.width(); ++x)
            if (Painted(flame, x, y)) body.setPixel(x, y, 0);
}

}  // namespace

// The camouflage and details are painted atop, so they stay inside the airframe. Both images are
// hardened before ClearUnder, which clears any pixel the flame touches at all. The rim is darkened
// last, against the body that remains.
Jet DrawJet(Pose pose) {
    QImage body = JetLayer("jet_airframe", pose);
    PaintAtop(body, JetLayer("jet_camouflage", pose));
    PaintAtop(body, JetLayer("jet_details", pose));
    QImage flame = JetLayer("jet_flame", pose);
    HardenEdges(body);
    HardenEdges(flame);
    ClearUnder(body, flame);
    DarkenRim(body, flame);
    return {body, flame};
}

}  // namespace vorlan::artwork
