#include "platform/virtual_keys.h"

#include <QKeyEvent>

namespace vorlan {

int16_t VirtualKeyCode(const QKeyEvent& event) {
    const int key = event.key();
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<int16_t>((keypad ? vk::NUMPAD0 : vk::DIGIT0) + (key - Qt::Key_0));
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<int16_t>('A' + (key - Qt::Key_A));
    switch (key) {
        case Qt::Key_Clear: return vk::CLEAR;
        case Qt::Key_Return:
        case Qt::Key_Enter: return vk::RETURN;
        case Qt::Key_Escape: return vk::ESCAPE;
        case Qt::Key_Space: return vk::SPACE;
        case Qt::Key_PageUp: return vk::PRIOR;
        case Qt::Key_PageDown: return vk::NEXT;
        case Qt::Key_End: return vk::END;
        case Qt::Key_Home: return vk::HOME;
        case Qt::Key_Left: return vk::LEFT;
        case Qt::Key_Up: return vk::UP;
        case Qt::Key_Right: return vk::RIGHT;
        case Qt::Key_Down: return vk::DOWN;
        case Qt::Key_Insert: return vk::INSERT;
        case Qt::Key_Delete: return vk::DELETE_;
        case Qt::Key_Plus: return keypad ? vk::ADD : 0;
        case Qt::Key_Minus: return keypad ? vk::SUBTRACT : 0;
        default: return 0;
    }
}

}  // namespace vorlan
