/*
 * Carries out the saver's platform calls for one session. The password gate sets the session's
 * RunMode to password mode and shows the cursor while the check runs, then puts back saver mode
 * and hides the cursor. Sounds go to the wave output only when one was given.
 */
#include "shell/system_services.h"

#include "core/session.h"
#include "core/settings.h"
#include "shell/play_wave.h"

namespace vorlan {

SystemServices::SystemServices(Session& session, Settings& settings, PasswordCheck check, WaveOutput* wave)
    : session_(session), settings_(settings), check_(std::move(check)), wave_(wave) {}

bool SystemServices::VerifyPassword(QWidget* window) {
    // A check already on screen turns every further caller away.
    if (session_.RunMode == kPasswordMode) return false;
    session_.RunMode = kPasswordMode;
    ShowCursor(true);
    // An empty check function rejects the user whenever a password is required.
    const bool accepted = settings_.ScreenSaveUsePassword == 0 || (check_ && check_(window));
    session_.RunMode = kSaverMode;
    ShowCursor(false);
    return accepted;
}

void SystemServices::PlayWave(const std::string& fileName, uint32_t flags) {
    if (wave_) vorlan::PlayWave(*wave_, fileName, flags);
}

void SystemServices::SetSaverRunning(bool running) {
    system.SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, running ? -1 : 0);
}

}  // namespace vorlan
