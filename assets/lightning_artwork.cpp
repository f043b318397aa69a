// The lightning bolt: a jagged channel made by midpoint displacement, with forks that
// fork again, drawn as glowing strokes added onto black (it is ORed onto the screen, so
// black adds nothing and the glow lights the frame up).
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "assets/artwork.h"
#include "assets/random_stream.h"

namespace vorlan::artwork {

namespace {

constexpr QSize kLightning{638, 389};

// Splits the segment again and again, moving each midpoint sideways by a shrinking amount.
void Subdivide(QPolygonF& line, QPointF from, QPointF to, double sway, int depth, RandomStream& random) {
    if (depth == 0) {
        line << to;
        return;
    }
    const QPointF along = to - from;
    const QPointF across(-along.y(), along.x());
    const QPointF middle = (from + to) / 2 + across * random.uniform(-sway, sway);
    Subdivide(line, from, middle, sway * 0.82, depth - 1, random);
    Subdivide(line, middle, to, sway * 0.82, depth - 1, random);
}

QPolygonF Channel(QPointF from, QPointF to, int depth, RandomStream& random) {
    QPolygonF line{from};
    Subdivide(line, from, to, 0.24, depth, random);
    return line;
}

struct Glow {
    double width;
    QColor colour;
};

// The glow is wide and soft, so it is drawn at a quarter of the size and scaled up; only
// the bright core is drawn at full size.
constexpr double kGlowScale = 0.25;

void DrawLayers(QPainter& painter, const QPolygonF& line, double strength, std::initializer_list<Glow> layers) {
    for (const Glow& glow : layers) {
        QColor colour = glow.colour;
        colour.setAlpha(static_cast<int>(colour.alpha() * strength));
        painter.setPen(QPen(colour, std::max(0.8, glow.width * std::sqrt(strength)), Qt::SolidLine, Qt::RoundCap,
                            Qt::BevelJoin));
        painter.drawPolyline(line);
    }
}

// `strength` is 1 for the main channel and less for its forks.
void DrawChannel(QPainter& core, QPainter& glow, const QPolygonF& line, double strength) {
    DrawLayers(glow, line, strength,
               {{34, QColor(8, 16, 70, 40)},
                {16, QColor(14, 28, 110, 80)},
                {8, QColor(30, 70, 220, 110)}});
    DrawLayers(core, line, strength, {{4, QColor(90, 150, 255, 190)}, {2.2, QColor(230, 240, 255, 255)}});
}

double Heading(QPointF from, QPointF to) { return std::atan2(to.y() - from.y(), to.x() - from.x()); }

// Forks leave the channel at points along it, turned aside, and fork again while strong.
void DrawForks(QPainter& core, QPainter& glow, const QPolygonF& line, double strength, int forks,
               RandomStream& random) {
    for (int i = 0; i < forks; ++i) {
        const int at = static_cast<int>(random.uniform(0.12, 0.8) * static_cast<double>(line.size() - 1));
        const double left = 1.0 - static_cast<double>(at) / static_cast<double>(line.size() - 1);
        const QPointF start = line[at];
        const double turn = random.uniform(0.35, 0.9) * (random.uniform() < 0.5 ? -1 : 1);
        const double angle = Heading(line[at], line[std::min(at + 8, static_cast<int>(line.size() - 1))]) + turn;
        const double length = random.uniform(0.3, 0.55) * left * 420 * strength + 30;
        const QPointF end = start + QPointF(std::cos(angle), std::sin(angle)) * length;
        const QPolygonF fork = Channel(start, end, 6, random);
        DrawChannel(core, glow, fork, strength * 0.55);
        if (strength > 0.4) DrawForks(core, glow, fork, strength * 0.55, 2, random);
    }
}

QImage Canvas(QSize size) {
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

void Prepare(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
}

}  // namespace

QImage DrawLightning() {
    QImage image = Canvas(kLightning);
    QImage glow = Canvas(kLightning * kGlowScale);
    {
        QPainter core(&image), halo(&glow);
        Prepare(core), Prepare(halo);
        halo.scale(kGlowScale, kGlowScale);
        RandomStream random(0x7B017ull);
        const QPolygonF channel = Channel(QPointF(236, -4), QPointF(404, 393), 8, random);
        DrawForks(core, halo, channel, 1.0, 6, random);
        DrawChannel(core, halo, channel, 1.0);
    }
    QPainter painter(&image);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(image.rect(), glow.scaled(kLightning, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    return image;
}

}  // namespace vorlan::artwork
