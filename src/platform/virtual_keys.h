// Key codes as the platform's key-down event delivers them (virtual-key codes).
// A key is known by where it sits on the keyboard, not by the character the
// layout and Shift give it, so the digit row, the keypad, the arrows and the
// editing keys act the same on every layout and with Shift, Ctrl or Alt held.
#pragma once

#include <cstdint>

class QKeyEvent;

namespace vorlan {

namespace vk {
inline constexpr int16_t CLEAR = 12, RETURN = 13, ESCAPE = 27, SPACE = 32, PRIOR = 33, NEXT = 34, END = 35,
                         HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45, DELETE_ = 46,
                         DIGIT0 = 48, NUMPAD0 = 96, ADD = 107, SUBTRACT = 109, DECIMAL = 110;
}

// What the native side of a key event says about the key.
enum class NativeKeys {
    Xkb,   // X11 and Wayland: the keycode of an XKB keymap (the evdev code + 8) and the modifier mask
    None,  // nothing useful (the offscreen platform, synthetic events): Qt's key code stands in
};

// What the platform the application runs on gives.
NativeKeys PlatformNativeKeys();

// The key's code, or 0 for a key the program never asks about. The keypad's
// keys follow Num Lock: with it off they are the navigation and editing keys,
// with it on its digits and decimal point.
int16_t VirtualKeyCode(const QKeyEvent& event, NativeKeys native);
int16_t VirtualKeyCode(const QKeyEvent& event);

}  // namespace vorlan
