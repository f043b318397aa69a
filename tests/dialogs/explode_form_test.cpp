/*
 * Tests the explode effect in three layers. ExplodeEllipses turns a window rectangle and a centre
 * flag into kExplodeSteps ellipse corner sets. ExplodeOverlay takes those ellipses and paints them
 * into its own picture when Play runs, shaping its frameless, input-transparent window to what was
 * drawn. ExplodeForm plays the overlay over a dialog's frame, then runs the dialog modally once
 * the overlay is gone. The checks move from exact corner numbers, to pixels and masks, to the
 * window sequence seen by a polling timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "dialogs/about_ss.h"
#include "dialogs/explode_form.h"
#include "support/qt_print.h"

namespace vorlan {

// GoogleTest finds this printer by argument-dependent lookup, so it sits in the type's namespace,
// outside the anonymous one. Failure messages then show corners as (x1, y1)-(x2, y2).
void PrintTo(const EllipseCorners& e, std::ostream* out) {
    *out << '(' << e.x1 << ", " << e.y1 << ")-(" << e.x2 << ", " << e.y2 << ')';
}

namespace {

using namespace std::chrono_literals;

const QRect kWindow(100, 50, 380, 380);  // right 480 and bottom 430, as the screen counts them

TEST(ExplodeEllipses, GrowFromATenthToTheFullSize) {
    const struct {
        QRect window;
        int32_t centre;
        EllipseCorners first;
        EllipseCorners last;
    } cases[] = {
        // w = h = 365; the first has tw = 36.5 and th = nearest(36.5) = 36.
        {kWindow, -1, {278, 228, 301, 250}, {114, 64, 465, 415}},
        {kWindow, 1, {278, 228, 301, 250}, {114, 64, 465, 415}},
        {kWindow, 0, {114, 64, 136, 86}, {114, 64, 465, 415}},
        {QRect(0, 0, 200, 100), -1, {97, 52, 102, 46}, {14, 14, 185, 85}},
        // Narrower than 155 pixels: the first ellipses end left of where they start.
        {QRect(0, 0, 100, 100), -1, {52, 52, 47, 46}, {14, 14, 85, 85}},
    };
    for (const auto& c : cases) {
        const auto ellipses = ExplodeEllipses(c.window, c.centre);
        ASSERT_EQ(ellipses.size(), static_cast<size_t>(kExplodeSteps));
        EXPECT_EQ(ellipses.front(), c.first) << c.centre;
        EXPECT_EQ(ellipses.back(), c.last) << c.centre;
    }
}

TEST(ExplodeEllipses, FromTheCentreAllShareOneCentreHalfAPixelUpAndLeft) {
    for (const EllipseCorners& e : ExplodeEllipses(kWindow, -1)) {
        // The window's centre is (290, 240); rounding each corner moves a centre by at most half a pixel.
        EXPECT_LE(std::abs((e.x1 + e.x2) / 2.0 - 289.5), 0.5) << ::testing::PrintToString(e);
        EXPECT_LE(std::abs((e.y1 + e.y2) / 2.0 - 239.5), 0.5) << ::testing::PrintToString(e);
    }
}

TEST(ExplodeEllipses, WithoutTheFlagAllGrowFromTheTopLeftCorner) {
    const auto ellipses = ExplodeEllipses(kWindow, 0);
    for (const EllipseCorners& e : ellipses) {
        EXPECT_EQ(e.x1, 114);
        EXPECT_EQ(e.y1, 64);
    }
    for (size_t k = 1; k < ellipses.size(); ++k) {
        // The right and bottom corners never shrink from one step to the next, so the ellipses
        // grow steadily from the fixed corner.
        EXPECT_GE(ellipses[k].x2, ellipses[k - 1].x2);
        EXPECT_GE(ellipses[k].y2, ellipses[k - 1].y2);
    }
}

TEST(ExplodeOverlay, DrawsEveryEllipseOverTheWindowsRectangleOnly) {
    const QColor brush(10, 200, 30);
    ExplodeOverlay overlay(kWindow, ExplodeEllipses(kWindow, -1), brush);
    // With no delay, Play draws every step before returning.
    overlay.Play(0ms);
    EXPECT_EQ(overlay.drawn(), kExplodeSteps);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_EQ(overlay.geometry(), kWindow);

    // In the overlay's own pixels: the last ellipse spans (14, 14) to (365, 365).
    const QImage& picture = overlay.picture();
    const struct {
        QPoint at;
        QColor colour;
    } pixels[] = {
        {{189, 189}, brush},           {{60, 189}, brush},           {{14, 189}, Qt::black},
        {{189, 14}, Qt::black},        {{364, 189}, Qt::black},      {{189, 364}, Qt::black},
        {{0, 0}, Qt::transparent},     {{13, 189}, Qt::transparent}, {{365, 189}, Qt::transparent},
        {{379, 379}, Qt::transparent},
    };
    for (const auto& p : pixels) EXPECT_EQ(picture.pixelColor(p.at), p.colour) << p.at.x() << "," << p.at.y();

    // The mask includes the outline at x = 14 and excludes the transparent pixel just outside it
    // at x = 13.
    const QRegion shape = overlay.mask();
    EXPECT_TRUE(shape.contains(QPoint(189, 189)));
    EXPECT_TRUE(shape.contains(QPoint(14, 189)));
    EXPECT_FALSE(shape.contains(QPoint(0, 0)));
    EXPECT_FALSE(shape.contains(QPoint(13, 189)));
}

TEST(ExplodeOverlay, ItsWindowTakesNeitherFocusNorInput) {
    ExplodeOverlay overlay(kWindow, ExplodeEllipses(kWindow, -1), Qt::gray);
    const Qt::WindowFlags flags = overlay.windowFlags();
    EXPECT_TRUE(flags & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(flags & Qt::FramelessWindowHint);
    EXPECT_TRUE(flags & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(flags & Qt::WindowTransparentForInput);
    EXPECT_TRUE(overlay.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(ExplodeOverlay, PlaysOddRectanglesToTheEnd) {
    // These rectangles include a tiny one, an empty one and one partly off-screen. Each must still
    // play all steps.
    const QRect windows[] = {QRect(0, 0, 100, 100), QRect(5, 5, 20, 20), QRect(5, 5, 10, 10), QRect(0, 0, 0, 0),
                             QRect(-40, -30, 380, 380)};
    for (const QRect& window : windows) {
        ExplodeOverlay overlay(window, ExplodeEllipses(window, -1), Qt::gray);
        overlay.Play(20ms);
        EXPECT_EQ(overlay.drawn(), kExplodeSteps) << window.width();
    }
}

TEST(ExplodeOverlay, ShowsNothingUntilSomethingIsDrawn) {
    // Both ellipses have zero width, and the second has zero height as well. Both count as drawn,
    // yet neither gives the window any shape.
    ExplodeOverlay overlay(QRect(0, 0, 50, 50), {{10, 10, 10, 30}, {20, 20, 20, 20}}, Qt::gray);
    overlay.Play(0ms);
    EXPECT_EQ(overlay.drawn(), 2);
    EXPECT_FALSE(overlay.isVisible());  // an unshaped window would cover the whole rectangle
}

TEST(ExplodeForm, PlaysTheEffectThenShowsTheFormModallyUntilItCloses) {
    AboutSS about;
    about.move(150, 120);
    const QRect rect = about.frameGeometry();
    int mostDrawn = 0;
    QRect overlayRect;
    QColor centreColour;
    bool overlayGoneBeforeOk = false;
    QTimer poll;
    // The timer runs inside ExplodeForm's event loops. It records the overlay's progress and
    // presses OK only after the dialog is modal and no overlay is visible.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        bool overlayShown = false;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* overlay = qobject_cast<ExplodeOverlay*>(window);
            if (!overlay || !overlay->isVisible()) continue;
            overlayShown = true;
            mostDrawn = std::max(mostDrawn, overlay->drawn());
            overlayRect = overlay->geometry();
            // The pixel at the dialog's centre is read from the overlay picture while it is
            // showing.
            centreColour = overlay->picture().pixelColor(rect.width() / 2, rect.height() / 2);
        }
        if (QApplication::activeModalWidget() == &about && about.isVisible() && !overlayShown) {
            overlayGoneBeforeOk = true;
            about.OK->click();
        }
    });
    poll.start(1);

    EXPECT_EQ(ExplodeForm(about, -1), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
    EXPECT_TRUE(overlayGoneBeforeOk);
    EXPECT_GT(mostDrawn, 0);
    EXPECT_EQ(overlayRect, rect);
    // The colour stays invalid if the timer never caught a visible overlay, so it is compared only
    // when one was read.
    if (centreColour.isValid()) {
        EXPECT_EQ(centreColour, about.palette().color(QPalette::Window));
    }
    // No overlay window may be left among the top-level widgets once ExplodeForm returns.
    for (QWidget* window : QApplication::topLevelWidgets()) EXPECT_FALSE(qobject_cast<ExplodeOverlay*>(window));
}

}  // namespace
}  // namespace vorlan
