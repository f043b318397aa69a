// A saver window that is never shown, with the state it is loaded over; the
// window's buffers, timers, sockets and world are reached through here.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/settings.h"
#include "saver/ssform.h"
#include "shell/system_services.h"

namespace vorlan::testing {

// Services that remember each sound request and password check, in order.
class RecordingServices : public SystemServices {
public:
    RecordingServices(Session& session, Settings& settings)
        : SystemServices(session, settings,
                         [this](QWidget*) {
                             ++checks;
                             if (whileChecking) whileChecking();
                             return passwordRight;
                         },
                         nullptr) {}

    void PlayWave(const std::string& fileName, uint32_t flags) override {
        sounds.push_back(fileName + "|" + std::to_string(flags));
        requests.push_back(sounds.back() + "|cursor " + std::to_string(cursor.count()) + "|saver " +
                           (system.saverRunning() ? "on" : "off"));
    }

    std::vector<std::string> sounds;    // name|flags
    std::vector<std::string> requests;  // name|flags with the cursor and the saver flag at the time
    int checks = 0;                     // password checks asked for
    bool passwordRight = false;
    std::function<void()> whileChecking;  // what happens while the check is on screen
};

class SaverRig {
public:
    SaverRig() { SetDefaults(settings); }

    // Loads a window in `runMode`; without a random source it draws from the clock's, seeded 1.
    std::unique_ptr<SSForm> Load(float runMode, std::unique_ptr<RandomSource> random = nullptr,
                                 PictureHolders holders = {}) {
        session.RunMode = runMode;
        if (!random) random = std::make_unique<ClockRandom>(1u);
        return std::make_unique<SSForm>(session, settings, services, std::move(random), std::move(holders));
    }

    // A screen of `w` by `h` pixels, as the preparation would have taken it.
    void SetScreen(int16_t w, int16_t h) {
        session.ScreenW = w;
        session.ScreenH = h;
        session.ScreenRect = {0, 0, w, h};
    }

    // The window's insides.
    static World& world(SSForm& form) { return form.world; }
    static std::array<Winsock*, 9>& Comm(SSForm& form) { return form.Comm; }
    static QTimer& Movement(SSForm& form) { return form.Movement; }
    static QTimer& Eventer(SSForm& form) { return form.Eventer; }
    static float& EventState(SSForm& form) { return form.EventState; }
    static Surface& Screen(SSForm& form) { return form.Screen; }
    static Surface& WinDisp(SSForm& form) { return form.WinDisp; }
    static Surface& WinDispDC(SSForm& form) { return form.WinDispDC; }
    static std::array<int16_t, 20>& LightningPlacement(SSForm& form) { return form.LightningPlacement; }
    static std::array<float, 2>& LastMousePos(SSForm& form) { return form.LastMousePos; }

    Session session;
    Settings settings;
    RecordingServices services{session, settings};
};

}  // namespace vorlan::testing
