#include "dialogs/explode_form.h"

#include <QBitmap>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QTimer>
#include <algorithm>
#include <cstdlib>

#include "core/numbers.h"

namespace vorlan {

namespace {

constexpr int kFirstStep = 20;
constexpr int kLastStep = 200;
constexpr int kInset = 14;   // the ellipses' first corner, inside the rectangle
constexpr int kShrink = 15;  // the rectangle's size less this is the last ellipse's reach
constexpr int kFrameMs = 10;

// The box an ellipse call fills: from the first corner up to, not including, the second.
QRect FilledBox(const EllipseCorners& e, QPoint origin) {
    return QRect(QPoint(std::min(e.x1, e.x2), std::min(e.y1, e.y2)) - origin,
                 QSize(std::abs(e.x2 - e.x1), std::abs(e.y2 - e.y1)));
}

}  // namespace

std::vector<EllipseCorners> ExplodeEllipses(const QRect& windowRect, int32_t Centre) {
    const double left = windowRect.left();
    const double top = windowRect.top();
    const double w = windowRect.width() - kShrink;
    const double h = windowRect.height() - kShrink;
    std::vector<EllipseCorners> ellipses;
    ellipses.reserve(kExplodeSteps);
    for (int c = kFirstStep; c <= kLastStep; ++c) {
        const double f = c / static_cast<double>(kLastStep);
        const double tw = w * f;
        const double th = Nearest(h * f);
        const double x = Centre != 0 ? left + (w - tw) / 2 : left;
        const double y = Centre != 0 ? top + (h - th) / 2 : top;
        ellipses.push_back(
            {NearestInt32(x + kInset), NearestInt32(y + kInset), NearestInt32(x + tw), NearestInt32(y + th)});
    }
    return ellipses;
}

ExplodeOverlay::ExplodeOverlay(const QRect& windowRect, std::vector<EllipseCorners> ellipses, QColor brush)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::X11BypassWindowManagerHint |
                           Qt::WindowDoesNotAcceptFocus | Qt::WindowTransparentForInput),
      origin_(windowRect.topLeft()),
      ellipses_(std::move(ellipses)),
      brush_(brush),
      picture_(windowRect.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied) {
    setObjectName("ExplodeOverlay");
    setAttribute(Qt::WA_ShowWithoutActivating);
    setGeometry(QRect(origin_, picture_.size()));
    picture_.fill(Qt::transparent);
}

void ExplodeOverlay::Play(std::chrono::milliseconds duration) {
    const int count = static_cast<int>(ellipses_.size());
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer frame;
    connect(&frame, &QTimer::timeout, &loop, [&] {
        const qint64 due = duration.count() > 0 ? 1 + clock.elapsed() * count / duration.count() : count;
        DrawUpTo(static_cast<int>(std::min<qint64>(due, count)));
        if (drawn_ >= count) loop.quit();
    });
    DrawUpTo(std::min(1, count));
    frame.start(kFrameMs);
    // Nothing else is handled meanwhile: the effect runs as one step of its caller.
    if (drawn_ < count) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (isVisible()) repaint();
}

// Each ellipse is filled with the brush and outlined with a black one-pixel pen,
// over the ones before it; the window's shape follows what has been drawn, and it
// shows once there is something to show.
void ExplodeOverlay::DrawUpTo(int count) {
    if (count <= drawn_) return;
    QPainter painter(&picture_);
    painter.setPen(QPen(Qt::black, 0));
    painter.setBrush(brush_);
    for (; drawn_ < count; ++drawn_) {
        const QRect box = FilledBox(ellipses_[drawn_], origin_);
        if (box.width() > 0 && box.height() > 0) painter.drawEllipse(box.adjusted(0, 0, -1, -1));
    }
    painter.end();
    const QRegion shape(QBitmap::fromImage(picture_.createAlphaMask()));
    if (shape.isEmpty()) return;  // an empty mask would show the whole rectangle
    setMask(shape);
    if (isVisible())
        update();
    else
        show();
}

void ExplodeOverlay::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, picture_);
}

int ExplodeForm(QDialog& form, int32_t Centre) {
    const QRect rect = form.frameGeometry();
    ExplodeOverlay overlay(rect, ExplodeEllipses(rect, Centre), form.palette().color(QPalette::Window));
    overlay.Play();
    // The form covers the last ellipse: the overlay goes once the form is up.
    QTimer::singleShot(0, &overlay, &QWidget::hide);
    return form.exec();
}

}  // namespace vorlan
