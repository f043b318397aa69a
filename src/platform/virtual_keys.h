// Key codes as the platform's key-down event delivers them (virtual-key codes).
#pragma once

#include <cstdint>

class QKeyEvent;

namespace vorlan {

namespace vk {
inline constexpr int16_t CLEAR = 12, RETURN = 13, ESCAPE = 27, SPACE = 32, PRIOR = 33, NEXT = 34, END = 35,
                         HOME = 36, LEFT = 37, UP = 38, RIGHT = 39, DOWN = 40, INSERT = 45, DELETE_ = 46,
                         DIGIT0 = 48, NUMPAD0 = 96, ADD = 107, SUBTRACT = 109;
}

// The key's code, or 0 for a key the program never asks about.
int16_t VirtualKeyCode(const QKeyEvent& event);

}  // namespace vorlan
