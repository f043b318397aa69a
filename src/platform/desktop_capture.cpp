#include "platform/desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/x11_connection.h"

namespace vorlan {

QSize ScreenPixelSize() {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection())
        if (const xcb_screen_t* screen = DefaultScreen(x)) return QSize(screen->width_in_pixels, screen->height_in_pixels);
#endif
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return {};
    const QSizeF pixels = QSizeF(screen->virtualGeometry().size()) * screen->devicePixelRatio();
    return QSize(static_cast<int>(std::lround(pixels.width())), static_cast<int>(std::lround(pixels.height())));
}

Surface CaptureDesktop(int width, int height) {
    Surface surface(width, height);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return surface;
    WId whole = 0;  // the primary screen
#ifdef VORLAN_HAVE_XCB
    // Named by its id, the root window is grabbed from its own top-left corner, every monitor.
    if (xcb_connection_t* x = X11Connection())
        if (const xcb_screen_t* root = DefaultScreen(x)) whole = root->root;
#endif
    // The grab holds the screen's device pixels; its own scale is left aside.
    const QImage grabbed =
        screen->grabWindow(whole, 0, 0, width, height).toImage().convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(height, grabbed.height());
    const int columns = std::min(width, grabbed.width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(surface.bits() + static_cast<size_t>(y) * width, grabbed.constScanLine(y),
                    static_cast<size_t>(columns) * sizeof(Pixel));
    return surface;
}

}  // namespace vorlan
