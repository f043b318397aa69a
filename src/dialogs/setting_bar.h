// A vertical scroll bar whose top end holds the larger value: Min at the top,
// Max at the bottom, so moving the thumb up raises the value.
#pragma once

#include <QScrollBar>

namespace vorlan {

class SettingBar : public QScrollBar {
    Q_OBJECT
public:
    SettingBar(int min, int max, int smallChange, int largeChange, int initial, QWidget* parent);

    int Min() const { return min_; }
    int Max() const { return max_; }
    int Value() const { return -value(); }
    // Clamps into Max..Min, as the control holds no other value.
    void SetValue(int value) { setValue(-value); }

protected:
    void paintEvent(QPaintEvent* event) override;

signals:
    // The value has changed: an arrow, a trough click, a released thumb, or code.
    void Change();

private:
    int min_;
    int max_;
};

}  // namespace vorlan
