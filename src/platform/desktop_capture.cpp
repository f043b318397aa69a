#include "platform/desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/x11_connection.h"

#ifdef VORLAN_HAVE_XCB
#include <xcb/randr.h>
#endif

namespace vorlan {

namespace {

#ifdef VORLAN_HAVE_XCB
// The X monitor whose top-left corner is the screen's: Qt places a screen where
// its monitor starts and scales only its size.
std::optional<QSize> MonitorSizeAt(xcb_connection_t* connection, xcb_window_t root, QPoint topLeft) {
    if (!HasExtension(connection, &xcb_randr_id)) return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    xcb_randr_get_monitors_reply_t* reply =
        xcb_randr_get_monitors_reply(connection, xcb_randr_get_monitors(connection, root, 1), &error);
    std::free(error);
    if (!reply) return std::nullopt;
    std::optional<QSize> size;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply); it.rem > 0 && !size;
         xcb_randr_monitor_info_next(&it))
        if (it.data->x == topLeft.x() && it.data->y == topLeft.y()) size = QSize(it.data->width, it.data->height);
    std::free(reply);
    return size;
}

std::optional<QSize> X11ScreenPixelSize(const QScreen& screen) {
    xcb_connection_t* connection = X11Connection();
    if (!connection) return std::nullopt;
    const xcb_screen_t* root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!root) return std::nullopt;
    if (auto monitor = MonitorSizeAt(connection, root->root, screen.geometry().topLeft())) return monitor;
    return QSize(root->width_in_pixels, root->height_in_pixels);  // no monitors known: the root is the screen
}
#endif

}  // namespace

QSize ScreenPixelSize() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
#ifdef VORLAN_HAVE_XCB
    if (auto size = X11ScreenPixelSize(*screen)) return *size;
#endif
    const QSizeF pixels = QSizeF(screen->geometry().size()) * screen->devicePixelRatio();
    return QSize(static_cast<int>(std::lround(pixels.width())), static_cast<int>(std::lround(pixels.height())));
}

Surface CaptureDesktop(int width, int height) {
    Surface surface(width, height);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return surface;
    // The grab holds the screen's device pixels; its own scale is left aside.
    const QImage grabbed = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(height, grabbed.height());
    const int columns = std::min(width, grabbed.width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(surface.bits() + static_cast<size_t>(y) * width, grabbed.constScanLine(y),
                    static_cast<size_t>(columns) * sizeof(Pixel));
    return surface;
}

}  // namespace vorlan
