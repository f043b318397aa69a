// Asks the window system for the keyboard and the pointer on behalf of a window. With owner
// events, the program's own windows (the password dialog over the saver, its menus) still get
// their keys and clicks; everything else comes to the grabbing window.
#pragma once

class QWindow;

namespace vorlan {

struct InputHeld {
    bool keyboard = false;
    bool pointer = false;
    bool both() const { return keyboard && pointer; }
};

// Takes both grabs for the window, or keeps them when the program holds them already; a grab
// that another program holds is refused.
InputHeld GrabInput(QWindow& window);
// Gives both back.
void ReleaseInput(QWindow& window);

}  // namespace vorlan
