#include "saver/init_saver.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>
#include <cmath>

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/desktop_capture.h"
#include "platform/sound_flags.h"
#include "saver/ssform.h"
#include "shell/settings_storage.h"
#include "shell/system_services.h"

namespace vorlan {

namespace {

// The credit goes into the background as text is drawn there by default: the window's
// text colour on an opaque box of the window colour, so it reads on any desktop.
void WriteCredit(Surface& background, int screenW) {
    QImage image(reinterpret_cast<uchar*>(background.bits()), background.width(), background.height(),
                 background.bytesPerLine(), QImage::Format_RGB32);
    QPainter painter(&image);
    const QPalette palette = QGuiApplication::palette();
    painter.setPen(palette.color(QPalette::WindowText));
    painter.setBackground(palette.color(QPalette::Window));
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setFont(QGuiApplication::font());
    const QFontMetrics metrics(painter.font());
    painter.drawText(CreditLeft(screenW), metrics.ascent(), QString::fromLatin1(kCredit));
}

}  // namespace

int CreditLeft(int screenW) { return NearestInt32(screenW / 2.0 - 60); }

void SSForm::InitSaver(Registry& registry) {
    TakeScreenSize();
    LoadSettings(settings_, registry);
    random->Randomize();
    world.InitTables();
    WinDisp.resize(session_.ScreenW, session_.ScreenH);
    WinDispDC.resize(session_.ScreenW, session_.ScreenH);
    TakeDesktopPicture();
    WinDisp.bitBlt(0, 0, session_.ScreenW, session_.ScreenH, Screen, 0, 0, RasterOp::SRCCOPY);
    WriteCredit(WinDisp, session_.ScreenW);
    world.RedrawWhole();  // a new background: the first frame is shown whole
    AdjustToRunMode();
    AddressPartners();
    ZeroStatistics();
    SetInterval(Movement, NearestInt32(settings_.TimeInt));
    SetInterval(Eventer, settings_.EventInt);
}

// The screen in device pixels: the world draws one pixel of the frame on each
// pixel of the screen, however the desktop scales its windows.
void SSForm::TakeScreenSize() {
    const QSize size = ScreenPixelSize();
    session_.ScreenW = NearestInt16(size.width());
    session_.ScreenH = NearestInt16(size.height());
    session_.ScreenRect = ScreenRectangle{0, 0, session_.ScreenW, session_.ScreenH};
}

// The window moves to the top-left and takes the screen's size, and its
// picture becomes the desktop's, pixel for pixel.
void SSForm::TakeDesktopPicture() {
    setGeometry(QRect(QPoint(0, 0), LogicalSize(session_.ScreenW, session_.ScreenH)));
    TakeScreenPicture(CaptureDesktop(session_.ScreenW, session_.ScreenH));
}

// Where the window has a direct path, its picture lies where the window
// system reads it, so that showing a frame copies nothing more.
void SSForm::TakeScreenPicture(Surface picture) {
    SettleScreen();
    if (!blit_) {
        Screen = std::move(picture);
        return;
    }
    Screen = blit_->SharedSurface(picture.width(), picture.height());
    Screen.bitBlt(0, 0, picture.width(), picture.height(), picture, 0, 0, RasterOp::SRCCOPY);
}

QSize SSForm::LogicalSize(int pixelsWide, int pixelsHigh) const {
    const qreal scale = devicePixelRatioF();
    return QSize(static_cast<int>(std::ceil(pixelsWide / scale)), static_cast<int>(std::ceil(pixelsHigh / scale)));
}

void SSForm::AdjustToRunMode() {
    if (session_.RunMode != kSaverMode && session_.RunMode != kPlayMode) {
        settings_.ExWavEna = 0;
        settings_.BkWavEna = 0;
        settings_.ThWavEna = 0;
        settings_.ScreenSaveUsePassword = 0;
        return;
    }
    Init_light();
    if (session_.RunMode != kSaverMode) settings_.ScreenSaveUsePassword = 0;
    if (settings_.BkWavEna != 0) {
        services_.PlayWave("", kStopFlags);
        services_.PlayWave(settings_.BKWav, static_cast<uint32_t>(world.SoundFlags));
    }
}

void SSForm::AddressPartners() {
    for (int k = 0; k <= 8; ++k) Comm[k]->setRemoteHost(settings_.IPname[k]);
    // When the port is taken (another saver runs) the saver goes on without the partner link.
    Comm[0]->Bind(Comm[0]->LocalPort);
}

void SSForm::ZeroStatistics() {
    for (int k = -1; k <= 8; ++k) session_.UserKills[k] = session_.UserDeaths[k] = session_.UserCKills[k] = 0;
}

}  // namespace vorlan
