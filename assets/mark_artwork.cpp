// The marks that shots leave, drawn with XOR alone onto the background: a splash for a
// missile and a crater for a bomb, on black (black changes nothing).
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>
#include <numbers>

#include "assets/artwork.h"
#include "assets/random_stream.h"

namespace vorlan::artwork {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

// Marks are 60 × 60, and Polar measures every radius from the centre (30, 30).
constexpr int kMark = 60;
constexpr QPointF kCentre{30, 30};

QImage BlackMark() {
    QImage image(kMark, kMark, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::black);
    return image;
}

QPointF Polar(double radius, double angle) {
    return kCentre + QPointF(std::cos(angle) * radius, std::sin(angle) * radius);
}

// A round blob whose edge wobbles.
QPainterPath Blob(double radius, double wobble, int lobes, RandomStream& random) {
    // Traces 48 points whose radius is `radius` plus a sine with `lobes` bumps at a random phase,
    // plus up to ±0.6 of jitter; Blob(12, 1.6, 7) stays between 9.8 and 14.2.
    QPainterPath path;
    const double phase = random.uniform(0, kFullTurn);
    constexpr int kPoints = 48;
    for (int i = 0; i < kPoints; ++i) {
        const double angle = kFullTurn * i / kPoints;
        const double r = radius + wobble * std::sin(lobes * angle + phase) + random.uniform(-0.6, 0.6);
        if (i == 0)
            path.moveTo(Polar(r, angle));
        else
            path.lineTo(Polar(r, angle));
    }
    path.closeSubpath();
    return path;
}

// A spike thrown out of the splash: a tapered streak ending in a drop.
void Spike(QPainter& painter, double angle, double from, double to, double width, double drop) {
    // `side` is half the base width, across the spike. The streak's point stops at `to - drop`,
    // the near edge of the drop circle centred at `to`, so the streak runs into the drop.
    const QPointF side(-std::sin(angle) * width / 2, std::cos(angle) * width / 2);
    QPainterPath streak;
    streak.moveTo(Polar(from, angle) + side);
    streak.lineTo(Polar(to - drop, angle));
    streak.lineTo(Polar(from, angle) - side);
    streak.closeSubpath();
    painter.drawPath(streak);
    painter.drawEllipse(Polar(to, angle), drop, drop);
}

QRadialGradient Gradient(QPointF centre, double radius, std::initializer_list<std::pair<double, QColor>> stops) {
    QRadialGradient gradient(centre, radius);
    for (const auto& [at, colour] : stops) gradient.setColorAt(at, colour);
    return gradient;
}

// A crack: a line running outward from the crater with a few kinks, thinning as it goes,
// and now and then splitting off a short side crack.
void Crack(QPainter& painter, double angle, double from, double to, double width, RandomStream& random) {
    // Draws four segments at equal radius steps, each bent by up to 0.09 radians. With width 2.2
    // the pen goes 2.09, 1.65, 1.21, 0.77. At the second joint a side crack of width 1.21 may
    // branch off; that is still above 1.2, so it may branch once more, but its own branches (0.67)
    // cannot.
    QPointF point = Polar(from, angle);
    constexpr int kSegments = 4;
    for (int i = 1; i <= kSegments; ++i) {
        const double r = from + (to - from) * i / kSegments;
        const QPointF next = Polar(r, angle + random.uniform(-0.09, 0.09));
        painter.setPen(QPen(QColor(150, 152, 158), width * (1.15 - 0.8 * i / kSegments), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(point, next);
        if (i == 2 && width > 1.2 && random.uniform() < 0.7) {
            const double turn = random.uniform(0.35, 0.6) * (random.uniform() < 0.5 ? -1 : 1);
            Crack(painter, angle + turn, r - 0.5, r + (to - r) * 0.6, width * 0.55, random);
        }
        point = next;
    }
}

}  // namespace

// Spikes and droplets come first and the shaded blob goes over them, hiding the spike bases: they
// start at radius 8, inside the blob's least radius of about 9.8. A small pale ellipse up and left
// of centre is drawn last.
QImage DrawSplash() {
    QImage image = BlackMark();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    RandomStream random(0x5B1A5Full);
    painter.setBrush(QColor(214, 0, 196));
    // Eleven spikes, each shifted by up to 0.3 of its even share of the turn.
    for (int i = 0; i < 11; ++i) {
        const double angle = kFullTurn * (i + random.uniform(-0.3, 0.3)) / 11;
        Spike(painter, angle, 8, random.uniform(18, 25.5), random.uniform(2.4, 4.2), random.uniform(1.3, 2.4));
    }
    for (int i = 0; i < 9; ++i)
        painter.drawEllipse(Polar(random.uniform(15, 26), random.uniform(0, kFullTurn)), 0.9, 0.9);
    painter.setBrush(Gradient(kCentre + QPointF(-3, -3), 15,
                              {{0, QColor(255, 196, 236)}, {0.45, QColor(255, 110, 214)}, {1, QColor(200, 0, 180)}}));
    painter.drawPath(Blob(12, 1.6, 7, random));
    painter.setBrush(QColor(255, 236, 250, 190));
    painter.drawEllipse(kCentre + QPointF(-4.5, -4.5), 2.6, 1.8);
    return image;
}

// The cracks come first, with their own pens. The green rim blob, of radius at least about 13.6,
// then covers their starts at radius 13, and the blue disc of radius 11 sits inside it.
QImage DrawCrater() {
    QImage image = BlackMark();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    RandomStream random(0xC7A7E4ull);
    for (int i = 0; i < 9; ++i)
        Crack(painter, kFullTurn * (i + random.uniform(-0.3, 0.3)) / 9, 13, random.uniform(21, 27), 2.2, random);
    painter.setPen(Qt::NoPen);
    // The stops begin at 0.7, so everything within about 10.9 pixels gets the first green, which
    // is mostly hidden under the blue disc.
    painter.setBrush(Gradient(kCentre, 15.5,
                              {{0.7, QColor(40, 200, 80)}, {0.85, QColor(24, 150, 56)}, {1, QColor(10, 70, 26)}}));
    painter.drawPath(Blob(15, 0.8, 9, random));
    painter.setBrush(Gradient(kCentre + QPointF(-3.5, -3.5), 13,
                              {{0, QColor(170, 206, 255)}, {0.35, QColor(60, 120, 240)}, {1, QColor(12, 34, 130)}}));
    painter.drawEllipse(kCentre, 11, 11);
    return image;
}

}  // namespace vorlan::artwork
