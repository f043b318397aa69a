#include "platform/desktop_capture.h"

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <cstring>

namespace vorlan {

Surface CaptureDesktop(int width, int height) {
    Surface surface(width, height);
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return surface;
    const QImage grabbed = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const int rows = std::min(height, grabbed.height());
    const int columns = std::min(width, grabbed.width());
    for (int y = 0; y < rows; ++y)
        std::memcpy(surface.bits() + static_cast<size_t>(y) * width, grabbed.constScanLine(y),
                    static_cast<size_t>(columns) * sizeof(Pixel));
    return surface;
}

}  // namespace vorlan
