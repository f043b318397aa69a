// The opening effect of a window: filled ellipses grow over the window's
// rectangle on the screen, then the window shows modally.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <vector>

class QDialog;

namespace vorlan {

// Two opposite corners of an ellipse's bounding box in screen pixels, the second
// one past the box; the second may lie left of or above the first.
struct EllipseCorners {
    int x1;
    int y1;
    int x2;
    int y2;
    bool operator==(const EllipseCorners&) const = default;
};

inline constexpr int kExplodeSteps = 181;
// About a millisecond an ellipse: fast, yet every step can be seen.
inline constexpr std::chrono::milliseconds kExplodeTime{180};

// The effect's ellipses, smallest first, for a window whose rectangle on the screen
// is given. Centre non-zero grows them from the rectangle's centre, else from its
// top-left corner.
std::vector<EllipseCorners> ExplodeEllipses(const QRect& windowRect, int32_t Centre);

// Stands in for drawing straight onto the screen: a borderless window above all
// others over the target's rectangle, shaped to what has been drawn on it, so the
// screen around the ellipses stays as it was. It takes neither focus nor input.
class ExplodeOverlay : public QWidget {
    Q_OBJECT
public:
    ExplodeOverlay(const QRect& windowRect, std::vector<EllipseCorners> ellipses, QColor brush);

    // Shows, draws every ellipse over the previous ones in about the given time,
    // and returns with the last one on show.
    void Play(std::chrono::milliseconds duration = kExplodeTime);

    int drawn() const { return drawn_; }
    const QImage& picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void DrawUpTo(int count);

    QPoint origin_;
    std::vector<EllipseCorners> ellipses_;
    QColor brush_;
    QImage picture_;
    int drawn_ = 0;
};

// Plays the effect over the form's rectangle in the form's background colour, then
// shows the form modally; returns its result once it has closed.
int ExplodeForm(QDialog& form, int32_t Centre);

}  // namespace vorlan
