#include "dialogs/form_layout.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorlan {

QPoint CentredOnScreen(const QSize& size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    return QPoint((screenSize.width() - size.width()) / 2, (screenSize.height() - size.height()) / 2);
}

void CentreOnScreen(QWidget& window) { window.move(CentredOnScreen(window.frameGeometry().size())); }

}  // namespace vorlan
