// A close request from outside (what a window manager sends for Alt+F4) as the
// saver window receives it, in each mode.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include "core/session.h"
#include "core/settings.h"
#include "saver/ssform.h"
#include "shell/system_services.h"

namespace vorlan {
namespace {

struct CloseCase {
    const char* name;
    float runMode;
    bool passwordRight;
    int checksAsked;
    bool unloaded;
};

TEST(CloseRequest, InTheSaverPassesTheGateLikeEscElsewhereUnloads) {
    const CloseCase cases[] = {
        {"saver, wrong password", kSaverMode, false, 1, false},
        {"saver, right password", kSaverMode, true, 1, true},
        {"saver, a check already on screen", kPasswordMode, true, 0, false},
        {"play", kPlayMode, false, 0, true},
        {"preview", kPreviewMode, false, 0, true},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Session session;
        Settings settings;
        SetDefaults(settings);
        settings.ScreenSaveUsePassword = 1;
        session.RunMode = c.runMode;
        int asked = 0;
        SystemServices services(session, settings, [&](QWidget*) { return ++asked, c.passwordRight; }, nullptr);
        SSForm form(session, settings, services, std::make_unique<ClockRandom>(1u), PictureHolders{});
        form.show();

        QCloseEvent request;
        QCoreApplication::sendEvent(&form, &request);
        EXPECT_EQ(asked, c.checksAsked);
        EXPECT_EQ(form.unloaded(), c.unloaded);
    }
}

}  // namespace
}  // namespace vorlan
