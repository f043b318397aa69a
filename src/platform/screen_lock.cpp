#include "platform/screen_lock.h"

#include <QApplication>
#include <QCoreApplication>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/full_screen.h"
#include "platform/input_grab.h"
#include "platform/x11_window_stack.h"

namespace vorlan {

namespace {

// What another program may ask the window manager to change.
constexpr Qt::WindowStates kShownStates = Qt::WindowMinimized | Qt::WindowFullScreen;

#ifdef VORLAN_HAVE_XCB
// A grab that changed hands: the program's own menu let go of it, or another program took or
// released one.
bool IsGrabChange(const xcb_generic_event_t& event) {
    switch (event.response_type & 0x7f) {
        case XCB_FOCUS_IN:
        case XCB_FOCUS_OUT: {
            const auto mode = reinterpret_cast<const xcb_focus_in_event_t&>(event).mode;
            return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
        }
        case XCB_ENTER_NOTIFY:
        case XCB_LEAVE_NOTIFY: {
            const auto mode = reinterpret_cast<const xcb_enter_notify_event_t&>(event).mode;
            return mode == XCB_NOTIFY_MODE_GRAB || mode == XCB_NOTIFY_MODE_UNGRAB;
        }
        default: return false;
    }
}

// The top-level windows of this program that are up: the saver and whatever shows over it.
std::vector<xcb_window_t> OwnTopLevels(xcb_connection_t* x) {
    std::vector<xcb_window_t> own;
    for (QWindow* window : QGuiApplication::allWindows())
        if (window->handle() && window->isVisible())
            own.push_back(TopLevelOf(x, static_cast<xcb_window_t>(window->winId())));
    return own;
}
#endif

}  // namespace

ScreenLock::ScreenLock(QWidget& window) : window_(&window) {
    watch_.setInterval(kWatchMs);
    connect(&watch_, &QTimer::timeout, this, &ScreenLock::Keep);
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, &ScreenLock::Keep);
}

ScreenLock::~ScreenLock() { Release(); }

void ScreenLock::Hold() {
    if (holding_ || !window_) return;
    holding_ = true;
    shownState_ = window_->windowState() & kShownStates;
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) {
        if (const xcb_screen_t* screen = DefaultScreen(x)) {
            root_ = screen->root;
            rootEvents_ = WatchTopLevels(x, root_);
        }
    }
#endif
    QCoreApplication::instance()->installNativeEventFilter(this);
    watch_.start();
    Keep();
}

void ScreenLock::Release() {
    if (!holding_) return;
    holding_ = false;
    watch_.stop();
    soon_.stop();
    QCoreApplication::instance()->removeNativeEventFilter(this);
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection(); x && root_) RootEvents(x, root_, rootEvents_);
#endif
    if (window_ && window_->windowHandle()) ReleaseInput(*window_->windowHandle());
}

void ScreenLock::KeepSoon() {
    if (!soon_.isActive()) soon_.start();
}

bool ScreenLock::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
#ifdef VORLAN_HAVE_XCB
    if (eventType != "xcb_generic_event_t" || !holding_) return false;
    const auto& event = *static_cast<const xcb_generic_event_t*>(message);
    if (root_ && IsTopLevelChange(event, root_)) {
        KeepSoon();
        // Only the lock asked for these; the rest of the program would take them for news
        // of the root itself.
        return (rootEvents_ & XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY) == 0;
    }
    const uint8_t type = event.response_type & 0x7f;
    if (IsGrabChange(event) || type == XCB_UNMAP_NOTIFY || type == XCB_MAP_NOTIFY) KeepSoon();
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void ScreenLock::Keep() {
    if (!holding_ || !window_) return;
    KeepShown();
    KeepOnTop();
    KeepInput();
}

// A window manager's minimize unmaps the window, and with it go both grabs; another program
// may also unmap it or ask the window manager to let it leave full screen.
void ScreenLock::KeepShown() {
    QWidget& window = *window_;
    QWindow* handle = window.windowHandle();
    if (!handle) return;
    bool shown = handle->isExposed();
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection()) shown = IsViewable(x, static_cast<xcb_window_t>(window.winId()));
#endif
    seenShown_ = seenShown_ || shown;
    if ((window.windowState() & kShownStates) != shownState_) {
        ShowFullScreen(window);
    } else if (!shown && seenShown_) {
#ifdef VORLAN_HAVE_XCB
        if (xcb_connection_t* x = X11Connection()) xcb_map_window(x, static_cast<xcb_window_t>(window.winId()));
#endif
    } else {
        return;
    }
    window.raise();
    window.activateWindow();
}

// What the program itself shows over the window (the password dialog, a menu) stays; anything
// else is put beneath it. A window a window manager stacks may stay where it is: the window
// then asks to be raised and made active.
void ScreenLock::KeepOnTop() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    if (!x || !root_) return;
    const xcb_window_t top = TopLevelOf(x, static_cast<xcb_window_t>(window_->winId()));
    if (top == XCB_NONE) return;
    const std::vector<StackedWindow> above = ShownAbove(x, root_, top);
    if (above.empty()) return;
    const std::vector<xcb_window_t> own = OwnTopLevels(x);
    bool managedAbove = false;
    for (const StackedWindow& other : above) {
        if (std::find(own.begin(), own.end(), other.id) != own.end()) continue;
        PutBeneath(x, other.id, top);
        managedAbove = managedAbove || (!other.overrideRedirect && top != window_->winId());
    }
    xcb_flush(x);
    if (managedAbove) {
        window_->raise();
        window_->activateWindow();
    }
#else
    window_->raise();
#endif
}

// While a menu of the program is open, it holds both grabs on the program's behalf.
void ScreenLock::KeepInput() {
    QWindow* handle = window_->windowHandle();
    if (!handle || !handle->isExposed() || QApplication::activePopupWidget()) return;
    GrabInput(*handle);
}

}  // namespace vorlan
