// The saver's small dealings with the platform outside drawing: the password
// gate, sounds, the cursor and the "a saver runs" flag.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/desktop_state.h"

class QWidget;

namespace vorlan {

struct Session;
struct Settings;
class WaveOutput;

class SystemServices {
public:
    // The platform's password check over a window: true when the password was right.
    using PasswordCheck = std::function<bool(QWidget* window)>;

    // Without a wave output nothing plays, as on a machine with no sound device.
    SystemServices(Session& session, Settings& settings, PasswordCheck check, WaveOutput* wave);
    virtual ~SystemServices() = default;

    // The gate before the saver closes: true when the user may leave.
    bool VerifyPassword(QWidget* window);
    virtual void PlayWave(const std::string& fileName, uint32_t flags);
    // Tells the platform whether a screen saver runs.
    void SetSaverRunning(bool running);
    int ShowCursor(bool show) { return cursor.ShowCursor(show); }

    CursorDisplay cursor;
    SystemParameters system;

private:
    Session& session_;
    Settings& settings_;
    PasswordCheck check_;
    WaveOutput* wave_;
};

}  // namespace vorlan
