#include "saver/ssform.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QtGlobal>
#include <cmath>
#include <exception>

#include "core/numbers.h"
#include "core/session.h"
#include "core/settings.h"
#include "platform/program_folder.h"
#include "platform/sound_flags.h"
#include "saver/attempt.h"
#include "saver/lightning_placement.h"
#include "shell/system_services.h"
#include "world/partner_notices.h"

namespace vorlan {

namespace {

// Rows painted per draw. Qt's raster engine spreads a draw of 96 rows or more
// over its thread pool; for the small rectangles of a frame, waking the pool
// costs far more than the copy itself.
constexpr int kRowsPerDraw = 64;

}  // namespace

SSForm::SSForm(Session& session, Settings& settings, SystemServices& services, std::unique_ptr<RandomSource> source,
               PictureHolders pictures)
    : holders(std::move(pictures)),
      random(std::move(source)),
      world(settings, session, *random, FlightSurfaces{holders.Sprite, WinDispDC},
            ShotSurfaces{holders.Arrow, holders.Missile, holders.BigEx, holders.SmallEx, holders.BigCom,
                         holders.SmallCom, holders.Rip, holders.Spear, holders.Bomb, WinDisp},
            *this),
      session_(session),
      settings_(settings),
      services_(services) {
    Form_Load();
}

SSForm::~SSForm() = default;

void SSForm::PlayWave(const std::string& fileName, uint32_t flags) { services_.PlayWave(fileName, flags); }

void SSForm::SendData(int partner, const std::string& bytes) {
    if (partner >= 0 && partner < static_cast<int>(Comm.size())) Comm[partner]->SendData(bytes);
}

std::filesystem::path SSForm::ProgramFolder() const { return vorlan::ProgramFolder(); }

void SSForm::Form_Load() {
    setWindowTitle(session_.RunMode == kPreviewMode ? QStringLiteral("Preview") : QStringLiteral("Screen saver"));
    setWindowFlag(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    blit_ = WindowBlit::Open();
    setAttribute(Qt::WA_PaintOnScreen, blit_ != nullptr);  // no backing store: the frames go straight to the screen
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);

    world.ControlledPlane.fill(kNoJet);

    for (int k = 0; k < static_cast<int>(Comm.size()); ++k) {
        Comm[k] = new Winsock(this);
        connect(Comm[k], &Winsock::DataArrival, this, [this, k] { Comm_DataArrival(k); });
    }
    Movement.setTimerType(Qt::PreciseTimer);
    Eventer.setTimerType(Qt::PreciseTimer);
    connect(&Movement, &QTimer::timeout, this, &SSForm::Movement_Timer);
    connect(&Eventer, &QTimer::timeout, this, &SSForm::Eventer_Timer);
    ApplyCursor();
}

void SSForm::SetInterval(QTimer& timer, int32_t milliseconds) {
    if (milliseconds <= 0) {
        timer.stop();
        return;
    }
    timer.start(std::max(milliseconds, 10));
}

void SSForm::Unload() {
    if (unloaded_) return;
    Form_Unload();
    unloaded_ = true;
    hide();
    emit Unloaded();
}

void SSForm::Form_Unload() {
    Attempt("Stopping the frame timer", [&] { Movement.stop(); });
    Attempt("Stopping the event timer", [&] { Eventer.stop(); });
    for (int i = 0; i <= 8; ++i)
        Attempt("Sending the leave notice", [&] {
            if (settings_.CommEna[i] != 0) Comm[i]->SendData(kEndMessage);
        });
    Attempt("Showing the cursor", [&] { services_.ShowCursor(true); });
    Attempt("Applying the cursor", [&] { ApplyCursor(); });
    Attempt("Telling that no saver runs", [&] { services_.SetSaverRunning(false); });
    Attempt("Stopping the sound", [&] { services_.PlayWave("", kStopFlags); });
}

void SSForm::Init_light() {
    world.Bounds = WorldBoundsFor(session_.ScreenW, session_.ScreenH);
    LightningPlacement = LightningPlacementFor(session_.ScreenW, session_.ScreenH, session_.RunMode,
                                               holders.Lightning.width(), holders.Lightning.height());
}

void SSForm::Movement_Timer() {
    if (inTick_ || unloaded_) return;  // a tick never starts inside another
    inTick_ = true;
    const FrameChange& change = world.DrawFrame();
    Attempt("Showing the frame", [&] { ShowFrame(change); });
    YieldToPendingEvents();
    inTick_ = false;
}

// A tick ends by letting the events waiting now be handled.
void SSForm::YieldToPendingEvents() {
    ++yielding_;
    QCoreApplication::processEvents();
    --yielding_;
}

void SSForm::FrameStepFailed(const char* step, const std::exception& failure) { LogFailure(step, failure); }

// What the frame changed becomes what the window shows, and only that is
// shown again; a window of another size takes the frame whole.
void SSForm::ShowFrame(const FrameChange& change) {
    SettleScreen();
    const bool sameSize = Screen.width() == WinDispDC.width() && Screen.height() == WinDispDC.height();
    if (change.whole || !sameSize) {
        Screen.bitBlt(0, 0, session_.ScreenW, session_.ScreenH, WinDispDC, 0, 0, RasterOp::SRCCOPY);
        ShowOnWindow({BlitRect{0, 0, Screen.width(), Screen.height()}});
        return;
    }
    CopyChanged(Screen, WinDispDC, change);
    std::vector<BlitRect> rects;
    rects.reserve(change.rects.rects().size());
    for (const FrameRect& r : change.rects.rects()) rects.push_back({r.left, r.top, r.width(), r.height()});
    ShowOnWindow(rects);
}

// Rectangles of the window's picture reach the screen straight away where the
// window has a direct path, or with Qt's next paint.
void SSForm::ShowOnWindow(const std::vector<BlitRect>& rects) {
    if (PutOnWindow(rects)) return;
    QRegion region;
    for (const BlitRect& r : rects) region += LogicalRect(FrameRect::At(r.x, r.y, r.width, r.height));
    update(region);
}

// The window system reads the shown picture after it is put; it is let finish
// before the picture changes again.
void SSForm::SettleScreen() {
    if (blit_) blit_->Settle();
}

// Should the window refuse the direct path, it is given up and Qt paints the
// whole window from then on.
bool SSForm::PutOnWindow(const std::vector<BlitRect>& rects) {
    if (!blit_) return false;
    if (Screen.empty() || blit_->Put(winId(), Screen, rects.data(), static_cast<int>(rects.size()))) return true;
    blit_.reset();
    setAttribute(Qt::WA_PaintOnScreen, false);
    update();
    return false;
}

// The window's own coordinates of a rectangle of device pixels, rounded outwards.
QRect SSForm::LogicalRect(const FrameRect& r) const {
    const qreal scale = devicePixelRatioF();
    const int left = static_cast<int>(std::floor(r.left / scale)), top = static_cast<int>(std::floor(r.top / scale));
    return QRect(QPoint(left, top), QPoint(static_cast<int>(std::ceil(r.right / scale)) - 1,
                                           static_cast<int>(std::ceil(r.bottom / scale)) - 1));
}

// The device pixels a rectangle of the window's own coordinates covers.
QRect SSForm::PixelRect(const QRect& r) const {
    const qreal scale = devicePixelRatioF();
    return QRectF(r.x() * scale, r.y() * scale, r.width() * scale, r.height() * scale).toAlignedRect();
}

void SSForm::ApplyCursor() {
    if (services_.cursor.visible())
        unsetCursor();
    else
        setCursor(Qt::BlankCursor);
}

// The window paints what it is asked to again (it was uncovered, or the
// lightning struck) from its picture.
void SSForm::paintEvent(QPaintEvent* event) {
    if (!blit_) {
        PaintThroughQt(event->region());
        return;
    }
    std::vector<BlitRect> rects;
    for (const QRect& r : event->region()) {
        const QRect pixels = PixelRect(r);
        rects.push_back({pixels.x(), pixels.y(), pixels.width(), pixels.height()});
    }
    PutOnWindow(rects);
}

// The direct path draws without a paint engine of Qt's.
QPaintEngine* SSForm::paintEngine() const { return blit_ ? nullptr : QWidget::paintEngine(); }

// The frame is in device pixels: each of its pixels lands on one pixel of the
// screen, whatever scale the desktop gives its windows. Only the places asked
// for are painted; the rest of the window keeps its pixels.
void SSForm::PaintThroughQt(const QRegion& region) {
    QPainter painter(this);
    if (Screen.empty()) {
        painter.fillRect(rect(), Qt::black);
        return;
    }
    // Undoing the window's scale leaves no transform at all, so the copy is exact.
    const qreal scale = devicePixelRatioF();
    painter.setTransform(QTransform::fromScale(1 / scale, 1 / scale));
    const QImage image(reinterpret_cast<const uchar*>(Screen.bits()), Screen.width(), Screen.height(),
                       Screen.bytesPerLine(), QImage::Format_RGB32);
    for (const QRect& r : region) {
        const QRect pixels = PixelRect(r);
        for (int top = pixels.top(); top <= pixels.bottom(); top += kRowsPerDraw) {
            const QRect band(pixels.left(), top, pixels.width(), std::min(kRowsPerDraw, pixels.bottom() + 1 - top));
            painter.drawImage(band.topLeft(), image, band);
        }
    }
}

// A close request from outside (a window manager's close, Alt+F4) is one more way
// out of the saver, and passes the gate like Esc; in the other modes it unloads.
void SSForm::closeEvent(QCloseEvent* event) {
    if (unloaded_) {
        event->accept();
        return;
    }
    event->ignore();
    if (session_.RunMode == kSaverMode || session_.RunMode == kPasswordMode)
        LeaveThroughGate();
    else
        Unload();
}

}  // namespace vorlan
