// Holds the keyboard and the pointer for a window, so that no other client and no
// window manager shortcut gets them while it runs. The program's own windows (the
// password dialog over the saver) still get their keys and clicks.
#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace vorlan {

class InputGrab : public QObject {
    Q_OBJECT
public:
    // Tries this often while another client holds a grab or the window is not yet on screen.
    static constexpr int kRetryMs = 20;
    static constexpr int kMostTries = 250;

    explicit InputGrab(QWidget& window);
    ~InputGrab() override;

    // Takes both grabs, now or within the retries; a grab that one try got is kept.
    void Grab();
    // Gives both grabs back; a retry still pending ends.
    void Release();
    bool keyboardHeld() const { return keyboard_; }
    bool pointerHeld() const { return pointer_; }

private:
    void tryGrab();

    QPointer<QWidget> window_;
    QTimer retry_;
    int tries_ = 0;
    bool keyboard_ = false;
    bool pointer_ = false;
};

}  // namespace vorlan
