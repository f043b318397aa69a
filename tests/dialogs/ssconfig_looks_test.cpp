// The settings dialog as it is seen and clicked: arrows that take their clicks, captions
// that are whole and apart, a visible focus and a sharp picture.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QStyleOptionSlider>
#include <QTest>
#include <QtMath>

#include "assets/assets.h"
#include "core/settings.h"
#include "dialogs/setting_bar.h"
#include "dialogs/ssconfig.h"
#include "shell/registry.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

class SettingsDialogLooks : public ::testing::Test {
protected:
    SettingsDialogLooks() {
        SetDefaults(settings);
        dialog.show();
    }
    void SetUp() override { ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog)); }

    // The rectangle of a part of a bar (an arrow, the thumb), in the dialog's pixels.
    QRect PartOf(const SettingBar* bar, QStyle::SubControl part) const {
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        option.subControls = QStyle::SC_All;
        const QRect local = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
        return QRect(bar->mapTo(&dialog, local.topLeft()), local.size());
    }

    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
    Settings settings;
    SSconfig dialog{settings, registry};
};

// The points a person may hit on an arrow: its middle and each of its corners.
std::vector<QPoint> PointsOn(const QRect& r) {
    return {r.center(), r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
}

TEST_F(SettingsDialogLooks, EveryArrowOfEveryBarMovesItByItsSmallChangeWhereverItIsClicked) {
    const struct {
        QStyle::SubControl arrow;
        const char* name;
        int direction;  // the top end holds the larger value
    } arrows[] = {{QStyle::SC_ScrollBarSubLine, "top", +1}, {QStyle::SC_ScrollBarAddLine, "bottom", -1}};
    for (SettingBar* bar : dialog.bars()) {
        for (const auto& a : arrows) {
            const QRect arrow = PartOf(bar, a.arrow);
            ASSERT_FALSE(arrow.isEmpty());
            for (const QPoint at : PointsOn(arrow)) {
                const int middle = (bar->Min() + bar->Max()) / 2;
                bar->SetValue(middle);
                QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, at);
                EXPECT_EQ(bar->Value(), middle + a.direction * bar->singleStep())
                    << bar->objectName().toStdString() << " " << a.name << " arrow at " << at.x() << "," << at.y()
                    << " reaches " << QApplication::widgetAt(dialog.mapToGlobal(at))->objectName().toStdString();
            }
        }
    }
}

TEST_F(SettingsDialogLooks, EveryBoxShowsItsWholeCaption) {
    for (QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        const QRect room = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_GE(room.width(), box->fontMetrics().horizontalAdvance(box->text())) << box->text().toStdString();
        EXPECT_EQ(box->font(), dialog.font());
    }
}

// Whether a pixel carries the ink of text: clearly darker than the panel behind it.
bool Ink(QRgb pixel, QRgb background) { return qGray(pixel) < qGray(background) - 60; }

TEST_F(SettingsDialogLooks, NeighbouringCaptionsStandApart) {
    const QImage shot = dialog.grab().toImage();
    const auto bars = dialog.bars();
    // The captions' band: from the captions' top down to the bars.
    const QLabel* first = dialog.findChild<QLabel*>("Label4");
    const int top = first->mapTo(&dialog, QPoint(0, 0)).y();
    const int bottom = bars[0]->mapTo(&dialog, QPoint(0, 0)).y() - 1;
    const QRgb background = shot.pixel(dialog.width() / 2, top - 4);
    for (int k = 0; k + 1 < SSconfig::kBars; ++k) {
        const int from = bars[k]->mapTo(&dialog, bars[k]->rect().center()).x();
        const int to = bars[k + 1]->mapTo(&dialog, bars[k + 1]->rect().center()).x();
        int widestGap = 0, gap = 0;
        for (int x = from; x <= to; ++x) {
            bool blank = true;
            for (int y = top; y <= bottom && blank; ++y) blank = !Ink(shot.pixel(x, y), background);
            gap = blank ? gap + 1 : 0;
            widestGap = std::max(widestGap, gap);
        }
        EXPECT_GE(widestGap, 2) << "the captions over " << bars[k]->objectName().toStdString() << " and "
                                << bars[k + 1]->objectName().toStdString() << " run together";
    }
}

// The second line of a caption ("timing", "length") keeps its descenders: none of the
// caption's ink reaches down to its bar, which would hide it.
TEST_F(SettingsDialogLooks, EveryCaptionStandsWholeAboveItsBar) {
    const char* const captions[] = {"Label4", "Label3", "Label2",  "Label1", "Label5",  "Label7",
                                    "Label9", "Label6", "Label10", "Label8", "Label11", "Label12"};
    const auto bars = dialog.bars();
    for (int k = 0; k < SSconfig::kBars; ++k) {
        QLabel* caption = dialog.findChild<QLabel*>(captions[k]);
        ASSERT_NE(caption, nullptr) << captions[k];
        // The caption alone, with nothing drawn over it.
        const QImage own = caption->grab().toImage();
        const QRgb background = caption->palette().color(QPalette::Window).rgb();
        int lowestInk = -1;
        for (int y = 0; y < own.height(); ++y)
            for (int x = 0; x < own.width(); ++x)
                if (Ink(own.pixel(x, y), background)) lowestInk = y;
        ASSERT_GE(lowestInk, 0) << captions[k];
        const int inkBottom = caption->mapTo(&dialog, QPoint(0, qFloor(lowestInk / own.devicePixelRatio()))).y();
        EXPECT_LT(inkBottom, bars[k]->mapTo(&dialog, QPoint(0, 0)).y()) << caption->text().toStdString();
    }
}

TEST_F(SettingsDialogLooks, TheFocusedBarShowsItsFocus) {
    for (SettingBar* bar : dialog.bars()) {
        dialog.OK->setFocus();
        const QImage unfocused = bar->grab().toImage();
        bar->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(bar->hasFocus());
        const QImage focused = bar->grab().toImage();
        int changed = 0;
        for (int y = 0; y < focused.height(); ++y)
            for (int x = 0; x < focused.width(); ++x) changed += focused.pixel(x, y) != unfocused.pixel(x, y);
        // A frame round the thumb, not a stray pixel.
        const QRect thumb = PartOf(bar, QStyle::SC_ScrollBarSlider);
        EXPECT_GE(changed, thumb.height()) << bar->objectName().toStdString();
    }
}

TEST_F(SettingsDialogLooks, TheJetIsDrawnSharpAtTheSizeShown) {
    const QImage shown = dialog.VorlanBck->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // The same picture drawn at that size, over the panel's colour.
    QImage expected(shown.size(), QImage::Format_ARGB32);
    expected.fill(dialog.VorlanBck->palette().color(QPalette::Window));
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, VorlanBckPicture(shown.size()));
    }
    int differing = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QColor a = shown.pixelColor(x, y), b = expected.pixelColor(x, y);
            differing += std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                             std::abs(a.blue() - b.blue()) > 6;
        }
    }
    EXPECT_EQ(differing, 0) << "of " << shown.width() * shown.height() << " pixels";
}

}  // namespace
}  // namespace vorlan
