// Keys for forms that have neither a default nor a cancel button: Enter presses
// only a button that has the focus, and Esc does nothing.
#pragma once

class QKeyEvent;
class QPushButton;
class QRect;
class QWidget;

namespace vorlan {

// Keeps the button from becoming the form's default when the form shows.
void MakePlainButton(QPushButton& button);

// Enter presses the button that has the focus, so the form shows its focus from the
// moment it opens, not only once the keyboard has moved it.
void ShowFocusAtOnce(QWidget& form);

// A plain button captioned with its own name, placed on a form.
QPushButton* PlacePlainButton(QWidget* parent, const char* name, const char* tip, const QRect& where);

// Handles Enter and Esc that reached the form; false for any other key.
bool PlainFormKey(QKeyEvent& event);

}  // namespace vorlan
