#include "platform/screen_lock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "platform/input_grab.h"
#include "platform/monitors.h"
#include "platform/x11_event_watch.h"
#include "platform/x11_window_stack.h"

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// A grab or the focus changed hands, or the window was unmapped or mapped.
bool IsInputOrMapChange(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT:
        case XCB_UNMAP_NOTIFY:
        case XCB_MAP_NOTIFY: return true;
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto mode = reinterpret_cast<const xcb_enter_notify_event_t&>(event).mode;
            return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
        }
        default: return false;
    }
}

// The top-level windows of this program that are up: the lock and whatever shows over it.
std::vector<xcb_window_t> OwnTopLevels(xcb_connection_t* x) {
    std::vector<xcb_window_t> own;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->isVisible())
            own.push_back(TopLevelOf(x, static_cast<xcb_window_t>(window->winId())));
    return own;
}
#endif

}  // namespace

ScreenLock::ScreenLock(QWidget& window) : window_(&window), watch_(kWatchMs, [this] { Keep(); }) {}

ScreenLock::~ScreenLock() { Release(); }

void ScreenLock::Hold() {
    if (holding_ || !window_) return;
    holding_ = true;
    topLevels_ = std::make_unique<X11EventWatch>();
#ifdef VORLAN_HAVE_XCB
    topLevels_->Watch(topLevels_->root(), XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
#endif
    connect(topLevels_.get(), &X11EventWatch::Heard, &watch_, &CheckTimer::Soon);
    QCoreApplication::instance()->installNativeEventFilter(this);
    watch_.Start();
    Keep();
}

void ScreenLock::Release() {
    if (!holding_) return;
    holding_ = false;
    watch_.Stop();
    QCoreApplication::instance()->removeNativeEventFilter(this);
    topLevels_.reset();
    if (window_ && window_->windowHandle()) ReleaseInput(*window_->windowHandle());
}

bool ScreenLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VORLAN_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !holding_) return false;
    if (IsInputOrMapChange(*static_cast<const xcb_generic_event_t*>(message))) watch_.Soon();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void ScreenLock::Keep() {
    if (!holding_ || !window_) return;
    KeepMapped();
    KeepOnTop();
    KeepInput();
    KeepFocus();
    KeepDialogOnAMonitor();
}

// No window manager unmaps the window; another program that does so ends the grabs too.
void ScreenLock::KeepMapped() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    if (x && window_->isVisible() && !IsViewable(x, IdOf(*window_))) {
        xcb_map_window(x, IdOf(*window_));
        xcb_flush(x);
    }
#endif
}

// Any other program's window that shows above the lock goes beneath it again, frames of a
// window manager too: the lock rises over them, and the program's own windows over it.
void ScreenLock::KeepOnTop() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    const xcb_screen_t* screen = x ? DisplayScreen(x) : nullptr;
    if (!screen) return;
    const xcb_window_t lock = IdOf(*window_);
    const std::vector<xcb_window_t> above = ShownAbove(x, screen->root, lock);
    if (above.empty()) return;
    const std::vector<xcb_window_t> own = OwnTopLevels(x);
    const auto isOwn = [&](xcb_window_t window) { return std::find(own.begin(), own.end(), window) != own.end(); };
    if (std::all_of(above.begin(), above.end(), isOwn)) return;
    RaiseToTop(x, lock);
    for (const xcb_window_t window : above)
        if (isOwn(window)) RaiseToTop(x, window);
    xcb_flush(x);
#else
    window_->raise();
#endif
}

void ScreenLock::KeepInput() {
    QWindow* handle = window_->windowHandle();
    if (!handle || !handle->isExposed()) return;
    GrabInput(*handle);
}

// The keys go where the program means them: the password dialog while it is up, else the
// lock. A window manager or another program may give the focus elsewhere.
void ScreenLock::KeepFocus() {
    QWidget* wanted = QApplication::activeModalWidget();
    if (!wanted || !wanted->isVisible()) wanted = window_;
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    if (!x) return;
    const xcb_window_t window = IdOf(*wanted);
    if (FocusedWindow(x) == window || !IsViewable(x, window)) return;
    GiveFocus(x, window);
    xcb_flush(x);
#else
    if (!wanted->isActiveWindow()) wanted->activateWindow();
#endif
}

// A monitor taken away, or a screen that shrank, can leave the password dialog where nothing
// shows it; it goes back onto a monitor that is there, the one the pointer is on. Where the
// toolkit cannot put it there (its screens lag behind the server's), the same move is not made
// again and again.
void ScreenLock::KeepDialogOnAMonitor() {
    QWidget* dialog = QApplication::activeModalWidget();
    if (!dialog || dialog == window_ || !dialog->isVisible()) return;
    const QRect frame = WindowPlaceNow(*dialog);
    if (OnOneMonitor(frame, MonitorsNow())) return;
    const QPoint place = DialogPositionOver(frame.size(), *window_);
    if (dialogMove_.dialog == dialog && dialogMove_.to == place && dialogMove_.left == frame) return;
    dialog->move(place);
    dialogMove_ = {dialog, place, WindowPlaceNow(*dialog)};
}

}  // namespace vorlan
