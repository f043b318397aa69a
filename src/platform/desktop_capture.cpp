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

namespace {

// Frames are 32-bit pixels; the window system converts them for any true-colour screen of
// 15 bits or more, and for nothing less.
constexpr int kFewestColourBits = 15;

}  // namespace

QSize ScreenPixelSize() {
#ifdef VORLAN_HAVE_XCB
    if (xcb_connection_t* x = X11Connection())
        if (const xcb_screen_t* screen = DisplayScreen(x)) return QSize(screen->width_in_pixels, screen->height_in_pixels);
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
        if (const xcb_screen_t* root = DisplayScreen(x)) whole = root->root;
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

std::optional<std::string> WhyFramesCannotShow() {
#ifdef VORLAN_HAVE_XCB
    xcb_connection_t* x = X11Connection();
    const xcb_screen_t* screen = x ? DisplayScreen(x) : nullptr;
    if (!screen) return std::nullopt;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths))
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals))
            if (visuals.data->visual_id == screen->root_visual) {
                const bool trueColour = visuals.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR ||
                                        visuals.data->_class == XCB_VISUAL_CLASS_DIRECT_COLOR;
                if (trueColour && depths.data->depth >= kFewestColourBits) return std::nullopt;
                return "The screen shows " + std::to_string(depths.data->depth) +
                       "-bit colour, too few colours for the screen saver: it needs " +
                       std::to_string(kFewestColourBits) + "-bit true colour or more.";
            }
#endif
    return std::nullopt;
}

}  // namespace vorlan
