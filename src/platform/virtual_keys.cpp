/*
 * Turns a Qt key event into a virtual-key code by looking it up in one table of rows. On X11 and
 * Wayland the event's native keycode and modifier mask choose the row, so a keypad key's code
 * follows the Num Lock bit. Otherwise Qt's key code and keypad flag choose it. Each lookup scans
 * the table in order, the first matching row wins, and a key with no row gives 0.
 */
#include "platform/virtual_keys.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace vorlan {

namespace {

// Whether a key gives its code with Num Lock off, on, or either way.
enum class NumLock { Any, Off, On };

// Each keypad key that changes with Num Lock has two rows with the same keycode, one for each Num
// Lock state; every other row takes Any.
struct KeyRow {
    uint32_t keycode;  // on a pc105 keyboard with the evdev keycodes
    int qtKey;         // what Qt reports for it where no keycode comes with the event
    bool keypad;
    NumLock numLock;
    // The virtual-key code the lookup returns for this row.
    int16_t code;
};

// Digit(1) is 48 + 1 = 49, and Numpad(7) below is 96 + 7 = 103.
constexpr int16_t Digit(int n) { return static_cast<int16_t>(vk::DIGIT0 + n); }
constexpr int16_t Numpad(int n) { return static_cast<int16_t>(vk::NUMPAD0 + n); }

// Every key the program asks about.
constexpr KeyRow kKeys[] = {
    {9, Qt::Key_Escape, false, NumLock::Any, vk::ESCAPE},
    // The digit row.
    {10, Qt::Key_1, false, NumLock::Any, Digit(1)},
    {11, Qt::Key_2, false, NumLock::Any, Digit(2)},
    {12, Qt::Key_3, false, NumLock::Any, Digit(3)},
    {13, Qt::Key_4, false, NumLock::Any, Digit(4)},
    {14, Qt::Key_5, false, NumLock::Any, Digit(5)},
    {15, Qt::Key_6, false, NumLock::Any, Digit(6)},
    {16, Qt::Key_7, false, NumLock::Any, Digit(7)},
    {17, Qt::Key_8, false, NumLock::Any, Digit(8)},
    {18, Qt::Key_9, false, NumLock::Any, Digit(9)},
    {19, Qt::Key_0, false, NumLock::Any, Digit(0)},
    {36, Qt::Key_Return, false, NumLock::Any, vk::RETURN},
    {65, Qt::Key_Space, false, NumLock::Any, vk::SPACE},
    // The navigation and editing block.
    {110, Qt::Key_Home, false, NumLock::Any, vk::HOME},
    {111, Qt::Key_Up, false, NumLock::Any, vk::UP},
    {112, Qt::Key_PageUp, false, NumLock::Any, vk::PRIOR},
    {113, Qt::Key_Left, false, NumLock::Any, vk::LEFT},
    {114, Qt::Key_Right, false, NumLock::Any, vk::RIGHT},
    {115, Qt::Key_End, false, NumLock::Any, vk::END},
    {116, Qt::Key_Down, false, NumLock::Any, vk::DOWN},
    {117, Qt::Key_PageDown, false, NumLock::Any, vk::NEXT},
    {118, Qt::Key_Insert, false, NumLock::Any, vk::INSERT},
    {119, Qt::Key_Delete, false, NumLock::Any, vk::DELETE_},
    // The keypad: a compass around Clear with Num Lock off, digits with it on.
    {79, Qt::Key_Home, true, NumLock::Off, vk::HOME},
    {79, Qt::Key_7, true, NumLock::On, Numpad(7)},
    {80, Qt::Key_Up, true, NumLock::Off, vk::UP},
    {80, Qt::Key_8, true, NumLock::On, Numpad(8)},
    {81, Qt::Key_PageUp, true, NumLock::Off, vk::PRIOR},
    {81, Qt::Key_9, true, NumLock::On, Numpad(9)},
    {83, Qt::Key_Left, true, NumLock::Off, vk::LEFT},
    {83, Qt::Key_4, true, NumLock::On, Numpad(4)},
    {84, Qt::Key_Clear, true, NumLock::Off, vk::CLEAR},
    {84, Qt::Key_5, true, NumLock::On, Numpad(5)},
    {85, Qt::Key_Right, true, NumLock::Off, vk::RIGHT},
    {85, Qt::Key_6, true, NumLock::On, Numpad(6)},
    {87, Qt::Key_End, true, NumLock::Off, vk::END},
    {87, Qt::Key_1, true, NumLock::On, Numpad(1)},
    {88, Qt::Key_Down, true, NumLock::Off, vk::DOWN},
    {88, Qt::Key_2, true, NumLock::On, Numpad(2)},
    {89, Qt::Key_PageDown, true, NumLock::Off, vk::NEXT},
    {89, Qt::Key_3, true, NumLock::On, Numpad(3)},
    {90, Qt::Key_Insert, true, NumLock::Off, vk::INSERT},
    {90, Qt::Key_0, true, NumLock::On, Numpad(0)},
    {91, Qt::Key_Delete, true, NumLock::Off, vk::DELETE_},
    {91, Qt::Key_Period, true, NumLock::On, vk::DECIMAL},
    {82, Qt::Key_Minus, true, NumLock::Any, vk::SUBTRACT},
    {86, Qt::Key_Plus, true, NumLock::Any, vk::ADD},
    {104, Qt::Key_Enter, true, NumLock::Any, vk::RETURN},
};

// X's Num Lock modifier (Mod2) in the event's modifier mask, as every standard keymap places it.
constexpr uint32_t kNumLockMask = 0x10;

// Any matches either state; On matches only with Num Lock on, and Off only with it off.
bool Fits(NumLock wanted, bool numLockOn) {
    return wanted == NumLock::Any || (wanted == NumLock::On) == numLockOn;
}

int16_t ByKeycode(uint32_t keycode, uint32_t modifierMask) {
    // For example, keycode 79 with 0x10 in the mask skips the Off row (HOME) and returns
    // Numpad(7), which is 103.
    const bool numLockOn = (modifierMask & kNumLockMask) != 0;
    for (const KeyRow& row : kKeys)
        if (row.keycode == keycode && Fits(row.numLock, numLockOn)) return row.code;
    return 0;
}

// Num Lock is not read here: Qt's key already tells the two keypad rows apart. For example, Key_7
// with the keypad flag gives Numpad(7), and without it gives Digit(7). Key_Return and keypad
// Key_Enter both give RETURN.
int16_t ByQtKey(const QKeyEvent& event) {
    const bool keypad = event.modifiers().testFlag(Qt::KeypadModifier);
    for (const KeyRow& row : kKeys)
        if (row.qtKey == event.key() && row.keypad == keypad) return row.code;
    return 0;
}

}  // namespace

NativeKeys PlatformNativeKeys() {
    // Only "xcb" and names starting with "wayland" count as Xkb; every other platform gets None.
    const QString platform = QGuiApplication::platformName();
    return platform == QLatin1String("xcb") || platform.startsWith(QLatin1String("wayland")) ? NativeKeys::Xkb
                                                                                           : NativeKeys::None;
}

int16_t VirtualKeyCode(const QKeyEvent& event, NativeKeys native) {
    // A scan code of 0 means there is no native keycode, so the lookup falls back to Qt's key even
    // on an Xkb platform.
    if (native == NativeKeys::Xkb && event.nativeScanCode() != 0)
        return ByKeycode(event.nativeScanCode(), event.nativeModifiers());
    return ByQtKey(event);
}

// The platform is looked up again from its name on every call.
int16_t VirtualKeyCode(const QKeyEvent& event) { return VirtualKeyCode(event, PlatformNativeKeys()); }

}  // namespace vorlan
