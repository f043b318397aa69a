/*
 * Drives the saver window through SaverRig: loading in each run mode, unloading, the timer
 * interval rule, the lightning and credit placement helpers, the preparation that reads the
 * registry, and a missile kill reported to a partner. Partners are real QUdpSocket listeners bound
 * to loopback ports, so the notices the window sends can be read back as datagrams. The recording
 * services log every sound request with the cursor count and saver flag at that moment, which
 * makes the order of the unload steps visible from a single recorded entry.
 */
#include <gtest/gtest.h>

#include <QNetworkDatagram>
#include <QTest>
#include <QUdpSocket>

#include "core/session.h"
#include "core/settings.h"
#include "saver/init_saver.h"
#include "saver/lightning_placement.h"
#include "saver/ssform.h"
#include "saver_rig.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "shell/system_services.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

// Each test gets a fresh rig, so session, settings and recorded requests start from SetDefaults
// and carry nothing over; forms are made per case by Load.
class SaverWindow : public ::testing::Test, protected testing::SaverRig {};

TEST_F(SaverWindow, LoadingSetsTheCaptionAndFreesEveryPlayerSlot) {
    // Only preview mode is captioned Preview; no mode and play mode both take the screen-saver
    // caption.
    const struct { float runMode; const char* caption; } cases[] = {
        {kPreviewMode, "Preview"}, {kNoMode, "Screen saver"}, {kPlayMode, "Screen saver"},
    };
    for (const auto& c : cases) {
        const auto form = Load(c.runMode);
        EXPECT_EQ(form->windowTitle(), c.caption);
        // Loading writes 128 into every ControlledPlane slot, the value this test takes as a free
        // player slot.
        for (float slot : world(*form).ControlledPlane) EXPECT_EQ(slot, 128);
        EXPECT_FALSE(Movement(*form).isActive());
        EXPECT_FALSE(Eventer(*form).isActive());
        EXPECT_EQ(EventState(*form), 0);
    }
}

TEST_F(SaverWindow, UnloadingTellsEachEnabledPartnerThenRestoresTheDesktop) {
    QUdpSocket partner0, partner3;
    ASSERT_TRUE(partner0.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(partner3.bind(QHostAddress::LocalHost, 0));
    settings.CommEna[0] = 1;
    settings.CommEna[3] = 1;
    settings.CommEna[5] = 1;  // no host: its send fails, and the unload goes on
    // The cursor starts hidden at -1 and the saver flag set, so the single recorded request proves
    // both were restored before the sound stopped.
    services.cursor = CursorDisplay(-1);
    services.system.SystemParametersInfoA(SPI_SETSCREENSAVERRUNNING, 1);

    auto form = Load(kSaverMode);
    Comm(*form)[0]->setRemoteHost("127.0.0.1");
    Comm(*form)[0]->RemotePort = partner0.localPort();
    Comm(*form)[3]->setRemoteHost("127.0.0.1");
    Comm(*form)[3]->RemotePort = partner3.localPort();
    Comm(*form)[1]->setRemoteHost("127.0.0.1");  // named but not enabled
    Comm(*form)[1]->RemotePort = partner0.localPort();
    // Both timers are started here so the test can see Unload stop them.
    SSForm::SetInterval(Movement(*form), 1000);
    SSForm::SetInterval(Eventer(*form), 1000);
    bool unloaded = false;
    QObject::connect(form.get(), &SSForm::Unloaded, [&] { unloaded = true; });

    form->Unload();
    form->Unload();  // a second unload does nothing

    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(Movement(*form).isActive());
    EXPECT_FALSE(Eventer(*form).isActive());
    // The sound stops last: after the cursor is shown and the saver flag cleared.
    EXPECT_EQ(services.requests, std::vector<std::string>{"|2|cursor 0|saver off"});

    // Waits up to two seconds for the first datagram, then drains every pending one, so an extra
    // E, for example from slot 1, which also points at partner0 but is not enabled, would make the
    // vector longer than one.
    auto received = [](QUdpSocket& socket) {
        std::vector<std::string> datagrams;
        socket.waitForReadyRead(2000);
        while (socket.hasPendingDatagrams()) datagrams.push_back(socket.receiveDatagram().data().toStdString());
        return datagrams;
    };
    EXPECT_EQ(received(partner0), std::vector<std::string>{"E"});
    EXPECT_EQ(received(partner3), std::vector<std::string>{"E"});
}

// SetInterval leaves the timer stopped for zero or negative intervals and raises positive ones
// under 10 to 10: 1 and 9 both run at 10, while 6000 is kept.
TEST_F(SaverWindow, TimersTickLikeThePlatformsTimers) {
    QTimer timer;
    const struct { int32_t interval; bool active; int runs; } cases[] = {
        {0, false, 0}, {-5, false, 0}, {1, true, 10}, {9, true, 10}, {10, true, 10}, {6000, true, 6000},
    };
    for (const auto& c : cases) {
        SSForm::SetInterval(timer, c.interval);
        EXPECT_EQ(timer.isActive(), c.active) << c.interval;
        if (c.active) {
            EXPECT_EQ(timer.interval(), c.runs) << c.interval;
        }
    }
}

// Whole tables are compared for two screens in saver and play modes and for preview, where a
// zero-size screen and a 1920 by 1080 one give the same table, so preview placement ignores the
// screen size.
TEST(LightningPlacement, FollowsTheScreenAndTheRunMode) {
    using P = LightningPlacements;
    const struct { int16_t w, h; float runMode; P expected; } cases[] = {
        {1024, 768, kSaverMode,
         P{193, 831, 193, 831, 0, 190, 190, 579, 579, 0, 638, -638, 638, -638, 1, 389, 389, -389, -389, 1}},
        {800, 600, kPlayMode,
         P{81, 719, 81, 719, 0, 106, 106, 495, 495, 0, 638, -638, 638, -638, 1, 389, 389, -389, -389, 1}},
        {0, 0, kPreviewMode, P{0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, -1, 1, -1, 1, 1, 1, -1, -1, 1}},
        {1920, 1080, kPreviewMode, P{0, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, -1, 1, -1, 1, 1, 1, -1, -1, 1}},
    };
    for (const auto& c : cases) EXPECT_EQ(LightningPlacementFor(c.w, c.h, c.runMode, 638, 389), c.expected);
}

// CreditLeft halves the width, subtracts 60 and rounds half to even: 801 gives 400.5 - 60 = 340.5,
// rounded to 340, while 803 gives 341.5, rounded to 342.
TEST(Credit, StandsSixtyPixelsLeftOfTheCentre) {
    EXPECT_EQ(CreditLeft(1024), 452);
    EXPECT_EQ(CreditLeft(801), 340);  // 340.5, halves to even
    EXPECT_EQ(CreditLeft(803), 342);  // 341.5
    EXPECT_EQ(CreditLeft(800), 340);
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

// The fixture's registry holds the background sound on, the desktop password flag on and a host
// for partner 4, so InitSaver has stored values to load and then adjust for each run mode.
class Preparation : public SaverWindow {
protected:
    Preparation() {
        registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, "BkWavEna", " 1");
        registry.SetRegValue(HKEY_CURRENT_USER, kDesktopKey, "ScreenSaveUsePassword", "1");
        registry.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, "IPname 4", "partner-four");
    }
    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
};

TEST_F(Preparation, AdjustsSoundsAndThePasswordToTheRunMode) {
    const struct {
        float runMode;
        float sound, password;
        std::vector<std::string> requests;
    } cases[] = {
        {kPreviewMode, 0, 0, {}},
        {kPlayMode, 1, 0, {"|2|cursor 0|saver off", "Planes.Wav|25|cursor 0|saver off"}},
        {kSaverMode, 1, 1, {"|2|cursor 0|saver off", "Planes.Wav|25|cursor 0|saver off"}},
    };
    // Each case starts from a cleared request list, a cursor count of 0 and a nonzero kill tally,
    // so every expectation reflects only that case's InitSaver call.
    for (const auto& c : cases) {
        services.requests.clear();
        services.cursor = CursorDisplay(0);
        session.UserKills[3] = 7;
        auto form = Load(c.runMode);
        form->InitSaver(registry);
        // Preview turns all three sounds and the password off; play mode keeps the sounds on but
        // the password off; only saver mode keeps the stored password flag.
        EXPECT_EQ(settings.BkWavEna, c.sound);
        EXPECT_EQ(settings.ThWavEna, c.sound);
        EXPECT_EQ(settings.ExWavEna, c.sound);
        EXPECT_EQ(settings.ScreenSaveUsePassword, c.password);
        EXPECT_EQ(services.requests, c.requests);
        // The run-mode adjustment changes only the loaded Settings; the registry still holds the
        // stored text.
        EXPECT_EQ(registry.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, "BkWavEna", "").text(), " 1");

        EXPECT_GT(session.ScreenW, 0);
        EXPECT_EQ(WinDisp(*form).width(), session.ScreenW);
        EXPECT_EQ(WinDispDC(*form).height(), session.ScreenH);
        EXPECT_EQ(session.ScreenRect.right, session.ScreenW);
        EXPECT_EQ(session.UserKills[3], 0);
        EXPECT_EQ(Comm(*form)[4]->RemoteHost(), "partner-four");
        for (int k = 1; k <= 8; ++k) EXPECT_FALSE(Comm(*form)[k]->bound()) << k;
        EXPECT_EQ(Movement(*form).interval(), 10);  // TimeInt 1 ticks at the platform's shortest interval
        EXPECT_EQ(Eventer(*form).interval(), 6000);
        form->Unload();
    }
}

}  // namespace
}  // namespace vorlan

namespace vorlan {
namespace {

// A partner's missile that kills the local user's jet: the kill notice goes
// back to that partner as a real datagram, "K" and the slot's code.
TEST_F(SaverWindow, APartnersKillIsReportedToThatPartnerAlone) {
    QUdpSocket partner2, partner0;
    ASSERT_TRUE(partner2.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(partner0.bind(QHostAddress::LocalHost, 0));
    session.ScreenW = 1024;
    session.ScreenH = 768;
    settings.PlaneNum = 1;
    settings.ShootLength = 3;
    session.RunMode = kSaverMode;
    // Built directly with loaded picture holders, which Load would otherwise pass empty, and the
    // world tables are initialised by hand before any movement.
    auto form = std::make_unique<SSForm>(session, settings, services, std::make_unique<ClockRandom>(1u),
                                         LoadPictureHolders());
    world(*form).InitTables();
    for (int k : {0, 2}) Comm(*form)[k]->setRemoteHost("127.0.0.1");
    Comm(*form)[2]->RemotePort = partner2.localPort();
    Comm(*form)[0]->RemotePort = partner0.localPort();

    // The partner's jet, up-left of the user's, fires along its heading into it.
    Plane& user = world(*form).Planes[0];
    Plane& shooter = world(*form).Planes[1];
    user.X = 420, user.Y = 320, user.dir = 0, user.UserID = -1;
    shooter.X = 600, shooter.Y = 500, shooter.dir = 6, shooter.UserID = 2;
    world(*form).ControlledPlane[0] = 0;
    shooter.StartShoot(world(*form), 1);
    // Six MoveShot steps are run with ShootLength 3; the assertion below reports when the missile
    // did not reach the user's jet.
    for (int step = 0; step < 6; ++step) shooter.MoveShot(world(*form));

    ASSERT_GT(user.IsDead, 0) << "the missile did not strike the user's jet";
    // Index -1 is the local user's slot, the same index the settings use for the user's own entry.
    EXPECT_EQ(session.UserDeaths[-1], 1);
    ASSERT_TRUE(partner2.waitForReadyRead(2000));
    const QByteArray notice = partner2.receiveDatagram().data();
    ASSERT_EQ(notice.size(), 2);
    EXPECT_EQ(notice[0], 'K');
    // The second byte is the slot's code; any value from 0 to 5 is accepted.
    EXPECT_GE(notice[1], 0);
    EXPECT_LE(notice[1], 5);
    EXPECT_FALSE(partner0.waitForReadyRead(300)) << "only the shooter's partner hears of the kill";
}

}  // namespace
}  // namespace vorlan
