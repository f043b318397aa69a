/*
 * Exercises the About window as a user meets it: a frameless 380 x 380 window cut to a circle,
 * with coloured, stacked labels, a few of which act as handles for dragging the window. The
 * fixture places each window at (100, 100) and sends hand-built mouse events straight to a
 * control, so positions after a drag can be checked against exact sums. The last tests run the
 * window modally and by keyboard to see how OK, Enter and Escape end it.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "dialogs/about_ss.h"
#include "support/qt_print.h"

namespace vorlan {
namespace {

class AboutWindow : public ::testing::Test {
protected:
    // A known start position lets the drag tests compute where the window must end up, and waiting
    // for exposure makes mapToGlobal meaningful.
    static void Show(AboutSS& about, QPoint at = {100, 100}) {
        about.move(at);
        about.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    }
    static void Mouse(QWidget* control, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        // On release no button is held any more, while a press or move keeps `button` held so the
        // window sees a drag in progress.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        // Moves report no changed button, only the held one; the global point is mapped from the
        // control so the window can follow screen coordinates.
        QMouseEvent event(type, QPointF(at), control->mapToGlobal(QPointF(at)),
                          type == QEvent::MouseMove ? Qt::NoButton : button, held, Qt::NoModifier);
        QApplication::sendEvent(control, &event);
    }
};

// The two title labels and the two author labels hold the same text because one of each pair is
// drawn as an offset shadow of the other.
TEST_F(AboutWindow, IsARoundBorderlessWindowWithTheVersion) {
    AboutSS about;
    EXPECT_EQ(about.windowTitle(), "About ...");
    EXPECT_EQ(about.size(), QSize(380, 380));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(about.Version->text(), "Version No. 2.1.0");
    EXPECT_EQ(about.Label1->text(), "Vorlan Screen Saver");
    EXPECT_EQ(about.Label2->text(), "Vorlan Screen Saver");
    EXPECT_EQ(about.Label3->text(), "Written By Quentaro");
    EXPECT_EQ(about.Label4->text(), "Written By Quentaro");
    EXPECT_EQ(about.Label5->text(), "Special Thanks:              Dravimel (Pictures)");
    EXPECT_EQ(about.OK->text(), "OK");
    EXPECT_EQ(about.OK->toolTip(), "Created for Tessaly");
    EXPECT_EQ(about.VorlanBck->toolTip(), "Created for Tessaly");
    EXPECT_FALSE(about.Image1->pixmap().isNull());
    EXPECT_FALSE(about.VorlanBck->pixmap().isNull());
    EXPECT_EQ(about.Image1->geometry(), QRect(0, 0, 380, 380));
    EXPECT_EQ(about.OK->geometry(), QRect(152, 320, 75, 21));
}

// Building the window again must not append the version to itself; each new window shows the one
// text.
TEST_F(AboutWindow, EachOpeningShowsTheVersionOnce) {
    for (int opening = 0; opening < 3; ++opening) {
        AboutSS about;
        EXPECT_EQ(about.Version->text(), "Version No. 2.1.0") << opening;
    }
}

// Colours are read from the WindowText role of each label's palette, and the two title labels
// alone take the larger point size.
TEST_F(AboutWindow, LabelsHaveTheirColoursAndTheTitleItsLargerFace) {
    AboutSS about;
    const struct {
        QLabel* label;
        QColor colour;
    } cases[] = {
        {about.Version, QColor(255, 255, 192)}, {about.Label5, QColor(255, 192, 128)},
        {about.Label3, QColor(255, 255, 255)},  {about.Label1, QColor(0, 255, 255)},
        {about.Label2, QColor(192, 0, 0)},      {about.Label4, QColor(128, 0, 128)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label->palette().color(QPalette::WindowText), c.colour) << c.label->objectName().toStdString();
    EXPECT_DOUBLE_EQ(about.Label1->font().pointSizeF(), 13.5);
    EXPECT_DOUBLE_EQ(about.Label2->font().pointSizeF(), 13.5);
    EXPECT_DOUBLE_EQ(about.Label3->font().pointSizeF(), 8.25);
}

// Only QWidget children are gathered, in creation order, which is the order they stack in.
TEST_F(AboutWindow, ControlsLieInTheirStackingOrder) {
    AboutSS about;
    // Later siblings lie above earlier ones.
    const std::vector<QWidget*> bottomUp{about.Image1, about.Label4, about.Label2,  about.VorlanBck, about.Label1,
                                         about.Label3, about.Label5, about.Version, about.OK};
    std::vector<QWidget*> children;
    for (QObject* child : about.children())
        if (auto* widget = qobject_cast<QWidget*>(child)) children.push_back(widget);
    EXPECT_EQ(children, bottomUp);
    // The shadow label sits 8 pixels right of and below the title, and the lower author label 2
    // pixels right of the upper one.
    EXPECT_EQ(about.Label2->pos() - about.Label1->pos(), QPoint(8, 8));  // the title's shadow
    EXPECT_EQ(about.Label3->pos() - about.Label4->pos(), QPoint(-2, 0));
}

// The circle spans 12..367 on each axis, centred near 190 with a radius near 178. (70, 70) lies
// about 170 from the centre and is inside; (40, 40) lies about 212 away and is outside, though
// both are within the bounding square.
TEST_F(AboutWindow, IsCutToACircleTwelvePixelsInsideEachEdge) {
    AboutSS about;
    const QRegion shape = about.mask();
    const struct {
        QPoint point;
        bool inside;
    } cases[] = {
        {{190, 190}, true}, {{190, 13}, true},   {{190, 366}, true},  {{13, 190}, true},
        {{366, 190}, true}, {{190, 10}, false},  {{190, 369}, false}, {{10, 190}, false},
        {{0, 0}, false},    {{379, 379}, false}, {{40, 40}, false},   {{70, 70}, true},
    };
    for (const auto& c : cases) EXPECT_EQ(shape.contains(c.point), c.inside) << c.point.x() << "," << c.point.y();
    EXPECT_EQ(shape.boundingRect(), QRect(12, 12, 356, 356));
}

// The window moves by exactly the mouse's offset from the press point. For example, pressing at
// (200, 300) and moving to (230, 320) puts it at (100, 100) + (30, 20) = (130, 120).
TEST_F(AboutWindow, ADragOnAHandleMovesTheWindowWithTheMouse) {
    const struct {
        QLabel* AboutSS::*handle;
        QPoint press;
        QPoint to;
    } cases[] = {
        {&AboutSS::Image1, {200, 300}, {230, 320}},
        {&AboutSS::Image1, {200, 300}, {150, 260}},
        {&AboutSS::Label1, {10, 10}, {40, 15}},
        {&AboutSS::Label3, {20, 5}, {25, -30}},
    };
    // A fresh window per case, so each drag starts from (100, 100) with no drag state left over.
    for (const auto& c : cases) {
        AboutSS about;
        Show(about);
        QLabel* handle = about.*c.handle;
        Mouse(handle, QEvent::MouseButtonPress, c.press);
        EXPECT_TRUE(about.dragging());
        Mouse(handle, QEvent::MouseMove, c.to);
        EXPECT_EQ(about.pos(), QPoint(100, 100) + c.to - c.press) << handle->objectName().toStdString();
        Mouse(handle, QEvent::MouseButtonRelease, c.to);
        EXPECT_FALSE(about.dragging());
    }
}

// The right button drags too. The three steps add up to (-10, 8), so the window ends at (90, 108).
TEST_F(AboutWindow, TheWindowFollowsTheMouseOverSeveralMoves) {
    AboutSS about;
    Show(about);
    Mouse(about.Image1, QEvent::MouseButtonPress, {200, 200}, Qt::RightButton);
    // The mouse is tracked in screen coordinates because the window, and the label with it, moves
    // after every step; each local point is mapped back from the screen.
    QPoint mouse = about.Image1->mapToGlobal(QPoint(200, 200));
    for (QPoint step : {QPoint(5, 0), QPoint(5, 5), QPoint(-20, 3)}) {
        mouse += step;
        Mouse(about.Image1, QEvent::MouseMove, about.Image1->mapFromGlobal(mouse), Qt::RightButton);
    }
    EXPECT_EQ(about.pos(), QPoint(90, 108));  // the point pressed stays under the mouse
}

// Only the handles started a drag in the earlier test; here a finished press, a move with no
// press, and presses on the version, the jet picture or the title's shadow must leave the window
// where it was.
TEST_F(AboutWindow, OnlyAPressOnAHandleStartsADrag) {
    const struct {
        const char* what;
        std::function<void(AboutSS&)> steps;
    } cases[] = {
        {"press and release",
         [](AboutSS& a) {
             Mouse(a.Image1, QEvent::MouseButtonPress, {50, 50});
             Mouse(a.Image1, QEvent::MouseButtonRelease, {50, 50});
         }},
        {"move without press",
         [](AboutSS& a) {
             Mouse(a.Image1, QEvent::MouseMove, {80, 90});
         }},
        {"move after release",
         [](AboutSS& a) {
             Mouse(a.Label1, QEvent::MouseButtonPress, {5, 5});
             Mouse(a.Label1, QEvent::MouseButtonRelease, {5, 5});
             Mouse(a.Label1, QEvent::MouseMove, {60, 40});
         }},
        {"press on the version",
         [](AboutSS& a) {
             Mouse(a.Version, QEvent::MouseButtonPress, {5, 5});
             Mouse(a.Version, QEvent::MouseMove, {60, 40});
         }},
        {"press on the jet",
         [](AboutSS& a) {
             Mouse(a.VorlanBck, QEvent::MouseButtonPress, {5, 5});
             Mouse(a.VorlanBck, QEvent::MouseMove, {60, 40});
         }},
        {"press on the shadow",
         [](AboutSS& a) {
             Mouse(a.Label2, QEvent::MouseButtonPress, {5, 5});
             Mouse(a.Label2, QEvent::MouseMove, {60, 40});
         }},
    };
    for (const auto& c : cases) {
        AboutSS about;
        Show(about);
        c.steps(about);
        EXPECT_EQ(about.pos(), QPoint(100, 100)) << c.what;
        EXPECT_FALSE(about.dragging()) << c.what;
    }
}

// The click is queued so it runs once exec() has entered its event loop; clicking earlier would
// have nothing to close.
TEST_F(AboutWindow, OkClosesTheModalWindow) {
    AboutSS about;
    QTimer::singleShot(0, &about, [&] { about.OK->click(); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_FALSE(about.isVisible());
}

// OK takes the focus on opening. Escape must not reject the dialog, while Return presses the
// focused OK.
TEST_F(AboutWindow, EnterPressesTheFocusedOkAndEscapeDoesNothing) {
    AboutSS about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&about));
    EXPECT_EQ(QApplication::focusWidget(), about.OK);
    QTest::keyClick(about.OK, Qt::Key_Escape);
    EXPECT_TRUE(about.isVisible());
    QTest::keyClick(about.OK, Qt::Key_Return);
    EXPECT_FALSE(about.isVisible());
}

}  // namespace
}  // namespace vorlan
