#include "dialogs/setting_bar.h"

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

}  // namespace vorlan
