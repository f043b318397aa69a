/*
 * Places labels and buttons on forms, sets up fixed-size dialogs in the dialogs' face, and centres
 * windows on the primary screen.
 */
#include "dialogs/form_layout.h"

#include <QGuiApplication>
#include <QScreen>

namespace vorlan {

QPoint CentredOnScreen(const QSize& size) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QSize screenSize = screen ? screen->geometry().size() : QSize();
    // A 626 by 323 window on a 1920 by 1080 screen lands at (647, 378); with no primary screen the
    // size is QSize()'s -1 by -1, giving (-313, -162).
    return QPoint((screenSize.width() - size.width()) / 2, (screenSize.height() - size.height()) / 2);
}

QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, const QRect& where,
                   Qt::Alignment alignment) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(alignment);
    // Plain text shows "&" and "<" as typed.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

QPushButton* PlaceButton(QWidget* parent, const QString& name, const QString& caption, const QRect& where,
                         const QString& tip) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(where);
    button->setToolTip(tip);
    return button;
}

void CentreOnScreen(QWidget& window) { window.move(CentredOnScreen(window.frameGeometry().size())); }

void SetUpFixedDialog(QWidget& dialog, const QString& name, const QString& title, const QSize& size) {
    dialog.setObjectName(name);
    dialog.setWindowTitle(title);
    // The fixed-size hint together with setFixedSize keeps the dialog from being resized.
    dialog.setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    dialog.setFont(DialogFont());
    dialog.setFixedSize(size);
}

}  // namespace vorlan
