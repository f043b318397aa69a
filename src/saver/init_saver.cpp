#include "saver/init_saver.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <QScreen>

#include "platform/desktop_capture.h"
#include "platform/sound_flags.h"
#include "saver/ssform.h"
#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "shell/settings_storage.h"
#include "shell/system_services.h"

namespace vorlan {

namespace {


void TakeScreenSize(Session& session) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize size = screen ? screen->geometry().size() : QSize();
    session.ScreenW = NearestInt16(size.width());
    session.ScreenH = NearestInt16(size.height());
    session.ScreenRect = ScreenRectangle{0, 0, session.ScreenW, session.ScreenH};
}

// The window moves to the top-left and takes the screen's size, and its
// picture becomes the desktop's.
void CaptureDesktopInto(SSForm& form, const Session& session) {
    form.setGeometry(0, 0, session.ScreenW, session.ScreenH);
    form.Screen = CaptureDesktop(session.ScreenW, session.ScreenH);
}

// The credit goes into the background in the window's text colour, over the picture.
void WriteCredit(Surface& background, int screenW) {
    QImage image(reinterpret_cast<uchar*>(background.bits()), background.width(), background.height(),
                 background.bytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setPen(QGuiApplication::palette().color(QPalette::WindowText));
    painter.setFont(QGuiApplication::font());
    const QFontMetrics metrics(painter.font());
    painter.drawText(CreditLeft(screenW), metrics.ascent(), QString::fromLatin1(kCredit));
}

void AdjustToRunMode(SSForm& form, Session& session, Settings& settings, SystemServices& services) {
    if (session.RunMode != kSaverMode && session.RunMode != kPlayMode) {
        settings.ExWavEna = 0;
        settings.BkWavEna = 0;
        settings.ThWavEna = 0;
        settings.ScreenSaveUsePassword = 0;
        return;
    }
    form.Init_light();
    if (session.RunMode != kSaverMode) settings.ScreenSaveUsePassword = 0;
    if (settings.BkWavEna != 0) {
        services.PlayWave("", kStopFlags);
        services.PlayWave(settings.BKWav, static_cast<uint32_t>(form.world.SoundFlags));
    }
}

void AddressPartners(SSForm& form, const Settings& settings) {
    for (int k = 0; k <= 8; ++k) form.Comm[k]->setRemoteHost(settings.IPname[k]);
    // When the port is taken (another saver runs) the saver goes on without the partner link.
    form.Comm[0]->Bind(form.Comm[0]->LocalPort);
}

void ZeroStatistics(Session& session) {
    for (int k = -1; k <= 8; ++k) session.UserKills[k] = session.UserDeaths[k] = session.UserCKills[k] = 0;
}

}  // namespace

int CreditLeft(int screenW) { return NearestInt32(screenW / 2.0 - 60); }

void InitSaver(SSForm& form, Session& session, Settings& settings, Registry& registry, SystemServices& services) {
    TakeScreenSize(session);
    LoadSettings(settings, registry);
    form.random->Randomize();
    form.world.InitTables();
    form.WinDisp.resize(session.ScreenW, session.ScreenH);
    form.WinDispDC.resize(session.ScreenW, session.ScreenH);
    CaptureDesktopInto(form, session);
    form.WinDisp.bitBlt(0, 0, session.ScreenW, session.ScreenH, form.Screen, 0, 0, RasterOp::SRCCOPY);
    WriteCredit(form.WinDisp, session.ScreenW);
    AdjustToRunMode(form, session, settings, services);
    AddressPartners(form, settings);
    ZeroStatistics(session);
    SSForm::SetInterval(form.Movement, NearestInt32(settings.TimeInt));
    SSForm::SetInterval(form.Eventer, settings.EventInt);
}

}  // namespace vorlan
