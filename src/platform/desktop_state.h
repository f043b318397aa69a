// What the platform keeps for the desktop: the cursor's display counter and the
// "a screen saver runs" flag.
#pragma once

namespace vorlan {

// The cursor shows while the counter is 0 or more; each call moves it by one.
class CursorDisplay {
public:
    explicit CursorDisplay(int count = 0) : count_(count) {}
    int ShowCursor(bool show) { return count_ += show ? 1 : -1; }
    int count() const { return count_; }
    bool visible() const { return count_ >= 0; }

private:
    int count_;
};

constexpr unsigned SPI_SETSCREENSAVERRUNNING = 97;

// X11 has no such flag; the value is kept so it can be seen.
class SystemParameters {
public:
    bool SystemParametersInfoA(unsigned action, int parameter) {
        if (action != SPI_SETSCREENSAVERRUNNING) return false;
        saverRunning_ = parameter != 0;
        return true;
    }
    bool saverRunning() const { return saverRunning_; }

private:
    bool saverRunning_ = false;
};

}  // namespace vorlan
