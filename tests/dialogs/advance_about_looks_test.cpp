// The advanced dialog's and the About window's text as it is seen: labels on the line
// of their boxes' text, and the title's shadow where it belongs.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/settings.h"
#include "dialogs/about_ss.h"
#include "dialogs/advance_dialog.h"
#include "dialogs/form_layout.h"
#include "support/qt_print.h"

namespace vorlan {
namespace {

// The first and last rows, in the window, where the area holds text: pixels clearly
// darker than the area's own colour at its left edge.
std::pair<int, int> InkRows(const QImage& shot, const QRect& area) {
    const int paper = qGray(shot.pixel(area.left(), area.center().y()));
    int first = -1, last = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(shot.pixel(x, y)) < paper - 90) {
                if (first < 0) first = y;
                last = y;
                break;
            }
        }
    }
    return {first, last};
}

QRect InWindow(const QWidget* widget) { return QRect(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size()); }

TEST(AdvanceDialogLooks, EachLabelStandsOnTheLineOfItsBoxsText) {
    Settings settings;
    SetDefaults(settings);
    Advance dialog(settings);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    dialog.OK->setFocus();  // no cursor and no selection in the boxes
    const QImage shot = dialog.grab().toImage();
    // "Thunder 2 starts from" and "Direction starts from " reach neither above the
    // height of a digit nor below the line; "Sequence" has a descender.
    for (int i : {1, 2, 3}) {
        const auto [labelTop, labelBottom] = InkRows(shot, InWindow(dialog.Label1[i]));
        const auto [textTop, textBottom] = InkRows(shot, InWindow(dialog.Combo1[i]->lineEdit()));
        ASSERT_GE(labelTop, 0) << i;
        ASSERT_GE(textTop, 0) << i;
        EXPECT_EQ(labelTop, textTop) << "label " << i;
        if (i != 2) {
            EXPECT_EQ(labelBottom, textBottom) << "label " << i;
        }
    }
}

// The box round the pixels of one colour (each channel within 40 of it).
QRect Extent(const QImage& shot, QColor colour) {
    QRect box;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(AboutWindowLooks, TheTitlesShadowFallsItsOffsetRightAndDownOfTheTitle) {
    AboutSS about;
    about.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&about));
    about.Label2->hide();
    const QRect title = Extent(about.grab().toImage(), QColor(0, 255, 255));
    about.Label2->show();
    about.Label1->hide();
    const QRect shadow = Extent(about.grab().toImage(), QColor(192, 0, 0));
    ASSERT_FALSE(title.isEmpty());
    EXPECT_EQ(shadow, title.translated(Pixels(120), Pixels(120)));
    // The title stays centred in its box, inside the round, and on its box's top.
    const QRect box = InWindow(about.Label1);
    EXPECT_LE(std::abs((title.left() - box.left()) - (box.right() - title.right())), 2);
    EXPECT_LE(title.top() - box.top(), 6);
}

}  // namespace
}  // namespace vorlan
