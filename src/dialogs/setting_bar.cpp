#include "dialogs/setting_bar.h"

#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyleOptionSlider>

namespace vorlan {

// Qt's scroll bar grows downwards, so it holds the negated value.
SettingBar::SettingBar(int min, int max, int smallChange, int largeChange, int initial, QWidget* parent)
    : QScrollBar(Qt::Vertical, parent), min_(min), max_(max) {
    setRange(-min, -max);
    setSingleStep(smallChange);
    setPageStep(largeChange);
    setTracking(false);  // a dragged thumb changes the value when it is let go
    setFocusPolicy(Qt::StrongFocus);
    SetValue(initial);
    connect(this, &QScrollBar::valueChanged, this, &SettingBar::Change);
}

// The style draws no focus on a scroll bar; its focus frame round the thumb shows
// which bar the arrow keys move.
void SettingBar::paintEvent(QPaintEvent* event) {
    QScrollBar::paintEvent(event);
    if (!hasFocus()) return;
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    QStyleOptionFocusRect frame;
    frame.initFrom(this);
    frame.rect = style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this);
    frame.state |= QStyle::State_KeyboardFocusChange;  // shown however the bar took the focus
    frame.backgroundColor = palette().color(QPalette::Button);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, this);
}

}  // namespace vorlan
