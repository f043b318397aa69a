// A close request from outside (what a window manager sends for Alt+F4) as the
// saver window receives it, in each mode.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>

#include "saver_rig.h"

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
        testing::SaverRig rig;
        rig.settings.ScreenSaveUsePassword = 1;
        rig.services.passwordRight = c.passwordRight;
        std::unique_ptr<SSForm> form = rig.Load(c.runMode);
        form->show();

        QCloseEvent request;
        QCoreApplication::sendEvent(form.get(), &request);
        EXPECT_EQ(rig.services.checks, c.checksAsked);
        EXPECT_EQ(form->unloaded(), c.unloaded);
    }
}

}  // namespace
}  // namespace vorlan
