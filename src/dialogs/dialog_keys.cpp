#include "dialogs/dialog_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include "dialogs/form_layout.h"

namespace vorlan {

// A dialog makes its first auto-default button the default when it shows and
// none is set; plain buttons answer Enter only through PlainFormKey.
void MakePlainButton(QPushButton& button) {
    button.setAutoDefault(false);
    button.setDefault(false);
}

namespace {

// The style draws a focus frame in a window that has seen the focus move by the keyboard,
// which showing the window forgets: it is told again each time the form shows.
class FocusShownAtOnce : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) static_cast<QWidget*>(watched)->setAttribute(Qt::WA_KeyboardFocusChange);
        return false;
    }
};

}  // namespace

void ShowFocusAtOnce(QWidget& form) { form.installEventFilter(new FocusShownAtOnce(&form)); }

bool PlainFormKey(QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Escape: return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget())) button->click();
            return true;
        default: return false;
    }
}

QPushButton* PlacePlainButton(QWidget* parent, const char* name, const char* tip, const QRect& where) {
    QPushButton* button =
        PlaceButton(parent, QString::fromLatin1(name), QString::fromLatin1(name), where, QString::fromLatin1(tip));
    MakePlainButton(*button);
    return button;
}

}  // namespace vorlan
