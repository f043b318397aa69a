// A flat-shaded model: the fuselage lofted through cross-sections, plates for the wings,
// tailplanes and fins, cylinders for the nozzles and the missiles. Faces are drawn far to
// near at four times the size without antialiasing (so neighbouring faces leave no
// seams), then scaled down smoothly.
#include "assets/banking_jet.h"

#include <QPainter>
#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vorlan::artwork {

namespace {

constexpr double kFullTurn = 2 * std::numbers::pi;

struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(Vec a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vec Cross(Vec a, Vec b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec Normalised(Vec a) { return a * (1 / std::sqrt(Dot(a, a))); }

// Model axes: x forward, y towards the right wing, z up.
struct Face {
    std::vector<Vec> points;
    QColor colour;
    double shine;
};
using Model = std::vector<Face>;

const QColor kAirframe(150, 156, 164);
const QColor kDarkMetal(74, 76, 82);
const QColor kGlass(34, 50, 72);
const QColor kMissileBody(228, 228, 232);

// One cross-section of the fuselage: its place along the axis, half width, half height,
// the height of its centre and how boxy it is (2 round, larger squarer).
struct Station {
    double x, halfWidth, halfHeight, centreZ, boxiness;
};

Vec OnSection(const Station& s, double angle) {
    auto shaped = [&s](double v) { return std::copysign(std::pow(std::abs(v), 2 / s.boxiness), v); };
    return {s.x, s.halfWidth * shaped(std::cos(angle)), s.centreZ + s.halfHeight * shaped(std::sin(angle))};
}

void AddLoft(Model& model, const std::vector<Station>& stations, QColor colour, double shine) {
    constexpr int kSides = 16;
    for (size_t i = 0; i + 1 < stations.size(); ++i) {
        for (int k = 0; k < kSides; ++k) {
            const double a0 = kFullTurn * k / kSides, a1 = kFullTurn * (k + 1) / kSides;
            model.push_back({{OnSection(stations[i], a0), OnSection(stations[i], a1), OnSection(stations[i + 1], a1),
                              OnSection(stations[i + 1], a0)},
                             colour, shine});
        }
    }
    Face cap{{}, kDarkMetal, 0};
    for (int k = 0; k < kSides; ++k) cap.points.push_back(OnSection(stations.back(), kFullTurn * k / kSides));
    model.push_back(cap);
}

// A flat plate of some thickness: its outline, given in the plane `along` x `across`
// through `origin`, with both faces and the edges.
void AddPlate(Model& model, const std::vector<QPointF>& outline, Vec origin, Vec along, Vec across, double thickness,
              QColor colour) {
    const Vec normal = Normalised(Cross(along, across)) * (thickness / 2);
    auto at = [&](QPointF p, double side) { return origin + along * p.x() + across * p.y() + normal * side; };
    Face top{{}, colour, 0.3}, bottom{{}, colour, 0.3};
    for (QPointF p : outline) top.points.push_back(at(p, 1)), bottom.points.push_back(at(p, -1));
    model.push_back(top);
    model.push_back(bottom);
    for (size_t i = 0; i < outline.size(); ++i) {
        const QPointF a = outline[i], b = outline[(i + 1) % outline.size()];
        model.push_back({{at(a, 1), at(b, 1), at(b, -1), at(a, -1)}, colour.darker(115), 0.1});
    }
}

std::vector<QPointF> Mirrored(std::vector<QPointF> outline) {
    for (QPointF& p : outline) p.setY(-p.y());
    return outline;
}

// A cylinder along x from `tail` to the length given, with a pointed or flat front.
void AddCylinder(Model& model, Vec tail, double length, double radius, double nose, QColor colour) {
    constexpr int kSides = 10;
    auto ring = [&](double x, double r, int k) {
        const double a = kFullTurn * k / kSides;
        return tail + Vec{x, r * std::cos(a), r * std::sin(a)};
    };
    const Vec tip = tail + Vec{length + nose, 0, 0};
    Face back{{}, colour.darker(130), 0};
    for (int k = 0; k < kSides; ++k) {
        const Vec a = ring(0, radius, k), b = ring(0, radius, k + 1);
        const Vec c = ring(length, radius, k + 1), d = ring(length, radius, k);
        model.push_back({{a, b, c, d}, colour, 0.6});
        model.push_back({{d, c, tip}, colour, 0.6});
        back.points.push_back(ring(0, radius, k));
    }
    model.push_back(back);
}

void AddFuselage(Model& model) {
    AddLoft(model,
            {{82, 0.05, 0.05, 0, 2},
             {72, 3.4, 3.2, 0.2, 2},
             {58, 6.2, 5.8, 0.8, 2},
             {42, 8, 7, 1.2, 2.2},
             {28, 9, 7.2, 1, 2.6},
             {22, 12, 6.8, 0.4, 3},
             {14, 16, 6.6, 0, 3.4},
             {0, 17, 6.6, 0, 3.4},
             {-32, 16.4, 6.2, 0, 3.4},
             {-62, 14.4, 5.6, 0, 3.2},
             {-78, 12.6, 5.2, 0, 3}},
            kAirframe, 0.35);
    // The canopy: a low bubble on the spine.
    AddLoft(model,
            {{54, 0.3, 0.3, 7.2, 2},
             {48, 4, 3.4, 7.6, 2},
             {38, 4.8, 4.6, 8, 2},
             {28, 4.2, 3.6, 8, 2},
             {22, 1, 1, 8, 2}},
            kGlass, 1.4);
    // The spine behind the canopy.
    AddLoft(model, {{26, 2.5, 1.5, 7, 2}, {10, 5, 2.2, 6.2, 2}, {-40, 5, 2, 5.6, 2}, {-70, 3, 1, 5, 2}}, kAirframe,
            0.35);
    for (double side : {-6.6, 6.6}) AddCylinder(model, {-86, side, 0}, 8, 5.2, 0, kDarkMetal);
}

void AddWings(Model& model) {
    const std::vector<QPointF> wing{{10, 16}, {-26, 62}, {-35, 62}, {-40, 16}};
    const std::vector<QPointF> tailplane{{-48, 13}, {-63, 45}, {-71, 45}, {-76, 13}};
    const Vec x{1, 0, 0}, y{0, 1, 0};
    for (const auto& outline : {wing, Mirrored(wing)}) AddPlate(model, outline, {0, 0, 0}, x, y, 1.4, kAirframe);
    for (const auto& outline : {tailplane, Mirrored(tailplane)})
        AddPlate(model, outline, {0, 0, -1}, x, y, 1.2, kAirframe);
    // Fins, leaning outward.
    const std::vector<QPointF> fin{{-42, 0}, {-64, 26}, {-78, 26}, {-77, 0}};
    for (double side : {-1.0, 1.0})
        AddPlate(model, fin, {0, 13 * side, 5}, x, Normalised({0, 0.27 * side, 1}), 1.2, kAirframe.lighter(104));
}

// Two missiles under each wing, each on a pylon.
void AddMissiles(Model& model) {
    const Vec x{1, 0, 0}, z{0, 0, 1};
    for (double side : {-1.0, 1.0}) {
        for (double span : {30.0, 45.0}) {
            const double reach = (span - 16) * 0.78;  // how far the wing's leading edge has swept back
            AddCylinder(model, {-22 - reach * 0.5, span * side, -5.2}, 30, 1.7, 5, kMissileBody);
            AddPlate(model, {{-12, -0.7}, {-24, -0.7}, {-24, -3.6}, {-10, -3.6}}, {-reach * 0.5, span * side, 0}, x, z,
                     0.8, kAirframe.darker(110));
        }
    }
}

Model JetModel() {
    Model model;
    AddFuselage(model);
    AddWings(model);
    AddMissiles(model);
    return model;
}

// The pose: nose towards the lower left and the viewer, rolled so that the top of the
// jet turns to the viewer. View axes: x right, y down, z into the picture.
struct Pose {
    Vec forward, right, up;
};

Pose BankingPose() {
    const Vec forward = Normalised({-0.78, 0.3, -0.55});
    const Vec level = Normalised(Cross(Cross(forward, {0, -1, 0}), forward));
    const Vec side = Normalised(Cross(forward, level));
    constexpr double kBank = 1.05;  // radians
    const Vec up = level * std::cos(kBank) - side * std::sin(kBank);
    return {forward, Normalised(Cross(up, forward)), up};
}

Vec ToView(const Pose& pose, Vec p) { return pose.forward * p.x + pose.right * p.y + pose.up * p.z; }

QPointF Projected(Vec v) {
    constexpr double kDistance = 420;
    const double scale = kDistance / (kDistance + v.z);
    return {v.x * scale, v.y * scale};
}

QColor Lit(const Face& face, Vec normal) {
    const Vec light = Normalised({-0.45, -0.8, -0.5});
    const Vec toViewer{0, 0, -1};
    if (Dot(normal, toViewer) < 0) normal = normal * -1;
    const double diffuse = std::max(0.0, Dot(normal, light));
    const double specular = std::pow(std::max(0.0, Dot(normal, Normalised(light + toViewer))), 28) * face.shine;
    auto channel = [&](int c) {
        return std::clamp(static_cast<int>(c * (0.36 + 0.74 * diffuse) + 255 * 0.55 * specular), 0, 255);
    };
    return QColor(channel(face.colour.red()), channel(face.colour.green()), channel(face.colour.blue()));
}

// Newell's normal, good for any flat polygon.
Vec NormalOf(const std::vector<Vec>& points) {
    Vec n;
    for (size_t i = 0; i < points.size(); ++i) {
        const Vec a = points[i], b = points[(i + 1) % points.size()];
        n = n + Vec{(a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y)};
    }
    const double length = std::sqrt(Dot(n, n));
    return length > 0 ? n * (1 / length) : Vec{0, 0, -1};
}

struct ViewFace {
    QPolygonF outline;
    double depth;
    QColor colour;
};

std::vector<ViewFace> FacesInView(const Model& model, const Pose& pose) {
    std::vector<ViewFace> faces;
    for (const Face& face : model) {
        std::vector<Vec> points;
        ViewFace view{{}, 0, {}};
        for (Vec p : face.points) {
            points.push_back(ToView(pose, p));
            view.outline << Projected(points.back());
            view.depth += points.back().z / static_cast<double>(face.points.size());
        }
        view.colour = Lit(face, NormalOf(points));
        faces.push_back(view);
    }
    std::sort(faces.begin(), faces.end(), [](const ViewFace& a, const ViewFace& b) { return a.depth > b.depth; });
    return faces;
}

QImage DrawSquare(int side) {
    const std::vector<ViewFace> faces = FacesInView(JetModel(), BankingPose());
    QRectF bounds;
    for (const ViewFace& face : faces) bounds |= face.outline.boundingRect();
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    const double scale = side * 0.96 / std::max(bounds.width(), bounds.height());
    painter.translate(side / 2.0, side / 2.0);
    painter.scale(scale, scale);
    painter.translate(-bounds.center());
    for (const ViewFace& face : faces) {
        painter.setPen(QPen(face.colour, 0));
        painter.setBrush(face.colour);
        painter.drawPolygon(face.outline);
    }
    return image;
}

}  // namespace

QImage DrawBankingJet(QSize size) {
    constexpr int kSupersampling = 4;
    const QImage square = DrawSquare(std::max(size.width(), size.height()) * kSupersampling);
    return square.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

}  // namespace vorlan::artwork
