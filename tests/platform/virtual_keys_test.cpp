// Key codes by where the key sits: native key events as X delivers them from a
// pc105 keyboard, on a US and a French layout, with and without modifiers.
#include <gtest/gtest.h>

#include <QKeyEvent>

#include "platform/virtual_keys.h"

namespace vorlan {
namespace {

// X modifier masks as they come with an event.
constexpr uint32_t kShift = 0x1, kControl = 0x4, kAlt = 0x8, kNumLock = 0x10;

// One key event as X delivers it, and the code it must give: keycode is the key's place on the
// keyboard, mask the X modifier state, and code 0 where no code is expected.
struct NativeKey {
    const char* what;
    uint32_t keycode;
    uint32_t keysym;  // what the layout and modifiers made of it
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    uint32_t mask;
    int16_t code;
};

// Keycode, keysym and mask go into the event as its native scan code, native virtual key and
// native modifiers.
int16_t CodeOf(const NativeKey& key, NativeKeys native) {
    const QKeyEvent event(QEvent::KeyPress, key.qtKey, key.modifiers, key.keycode, key.keysym, key.mask);
    return VirtualKeyCode(event, native);
}

// The same keycode gives the same code whatever the layout or Shift made of it: keycode 12 gives
// 51 as 3, # or a double quote, and the digit row gives the US digit's character code, 48 to 57.
TEST(VirtualKeys, AKeyIsKnownByItsPlaceOnEveryLayoutAndWithAnyModifier) {
    // On the keypad the Num Lock bit of the mask decides, not the keysym: without it keycode 79
    // gives 36 like Home, even when Shift makes X send KP_7; with it keypad 0 is 96, 5 is 101 and
    // 7 is 103, and Shift+keypad 2 stays 98 though X sends KP_Down. Return and keypad Enter both
    // give 13, and keys with no code, such as minus, A or Shift, give 0.
    const NativeKey keys[] = {
        {"US 3", 12, '3', Qt::Key_3, Qt::NoModifier, 0, 51},
        {"US Shift+3", 12, '#', Qt::Key_NumberSign, Qt::ShiftModifier, kShift, 51},
        {"French 3 (\")", 12, '"', Qt::Key_QuoteDbl, Qt::NoModifier, 0, 51},
        {"French Shift+3", 12, '3', Qt::Key_3, Qt::ShiftModifier, kShift, 51},
        {"French 5 (()", 14, '(', Qt::Key_ParenLeft, Qt::NoModifier, 0, 53},
        {"French 1 (&)", 10, '&', Qt::Key_Ampersand, Qt::NoModifier, 0, 49},
        {"French 0 (a grave)", 19, 0xe0, Qt::Key_Agrave, Qt::NoModifier, 0, 48},
        {"US Ctrl+9", 18, '9', Qt::Key_9, Qt::ControlModifier, kControl, 57},
        {"US Alt+1 with Num Lock", 10, '1', Qt::Key_1, Qt::AltModifier, kAlt | kNumLock, 49},
        {"Escape", 9, 0xff1b, Qt::Key_Escape, Qt::NoModifier, 0, 27},
        {"Return", 36, 0xff0d, Qt::Key_Return, Qt::NoModifier, 0, 13},
        {"Shift+Return", 36, 0xff0d, Qt::Key_Return, Qt::ShiftModifier, kShift, 13},
        {"Space", 65, ' ', Qt::Key_Space, Qt::NoModifier, 0, 32},
        {"Ctrl+Space", 65, ' ', Qt::Key_Space, Qt::ControlModifier, kControl, 32},
        {"Insert", 118, 0xff63, Qt::Key_Insert, Qt::NoModifier, 0, 45},
        {"Delete", 119, 0xffff, Qt::Key_Delete, Qt::NoModifier, 0, 46},
        {"Shift+Delete", 119, 0xffff, Qt::Key_Delete, Qt::ShiftModifier, kShift, 46},
        {"Home", 110, 0xff50, Qt::Key_Home, Qt::NoModifier, 0, 36},
        {"Up", 111, 0xff52, Qt::Key_Up, Qt::NoModifier, 0, 38},
        {"Page Up", 112, 0xff55, Qt::Key_PageUp, Qt::NoModifier, 0, 33},
        {"Alt+Left", 113, 0xff51, Qt::Key_Left, Qt::AltModifier, kAlt, 37},
        {"Right", 114, 0xff53, Qt::Key_Right, Qt::NoModifier, 0, 39},
        {"End", 115, 0xff57, Qt::Key_End, Qt::NoModifier, 0, 35},
        {"Ctrl+Down", 116, 0xff54, Qt::Key_Down, Qt::ControlModifier, kControl, 40},
        {"Page Down", 117, 0xff56, Qt::Key_PageDown, Qt::NoModifier, 0, 34},
        // The keypad with Num Lock off: a compass around Clear, and the editing keys.
        {"keypad Home", 79, 0xff95, Qt::Key_Home, Qt::KeypadModifier, 0, 36},
        {"keypad Up", 80, 0xff97, Qt::Key_Up, Qt::KeypadModifier, 0, 38},
        {"keypad Page Up", 81, 0xff9a, Qt::Key_PageUp, Qt::KeypadModifier, 0, 33},
        {"keypad Left", 83, 0xff96, Qt::Key_Left, Qt::KeypadModifier, 0, 37},
        {"keypad Begin", 84, 0xff9d, Qt::Key_Clear, Qt::KeypadModifier, 0, 12},
        {"keypad Right", 85, 0xff98, Qt::Key_Right, Qt::KeypadModifier, 0, 39},
        {"keypad End", 87, 0xff9c, Qt::Key_End, Qt::KeypadModifier, 0, 35},
        {"keypad Down", 88, 0xff99, Qt::Key_Down, Qt::KeypadModifier, 0, 40},
        {"keypad Page Down", 89, 0xff9b, Qt::Key_PageDown, Qt::KeypadModifier, 0, 34},
        {"keypad Insert", 90, 0xff9e, Qt::Key_Insert, Qt::KeypadModifier, 0, 45},
        {"keypad Delete", 91, 0xff9f, Qt::Key_Delete, Qt::KeypadModifier, 0, 46},
        {"Shift+keypad Home (X gives KP_7)", 79, 0xffb7, Qt::Key_7, Qt::KeypadModifier | Qt::ShiftModifier, kShift,
         36},
        {"Shift+keypad Begin (X gives KP_5)", 84, 0xffb5, Qt::Key_5, Qt::KeypadModifier | Qt::ShiftModifier, kShift,
         12},
        {"keypad -", 82, 0xffad, Qt::Key_Minus, Qt::KeypadModifier, 0, 109},
        {"keypad + with Num Lock", 86, 0xffab, Qt::Key_Plus, Qt::KeypadModifier, kNumLock, 107},
        {"keypad Enter", 104, 0xff8d, Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        // The keypad with Num Lock on: its digits, which do nothing.
        {"keypad 7", 79, 0xffb7, Qt::Key_7, Qt::KeypadModifier, kNumLock, 103},
        {"keypad 5", 84, 0xffb5, Qt::Key_5, Qt::KeypadModifier, kNumLock, 101},
        {"keypad 0", 90, 0xffb0, Qt::Key_0, Qt::KeypadModifier, kNumLock, 96},
        {"Shift+keypad 2 with Num Lock (X gives KP_Down)", 88, 0xff99, Qt::Key_Down,
         Qt::KeypadModifier | Qt::ShiftModifier, kShift | kNumLock, 98},
        // Keys the program never asks about.
        {"US minus", 20, '-', Qt::Key_Minus, Qt::NoModifier, 0, 0},
        {"US Shift+= (+)", 21, '+', Qt::Key_Plus, Qt::ShiftModifier, kShift, 0},
        {"A", 38, 'a', Qt::Key_A, Qt::NoModifier, 0, 0},
        {"Shift", 50, 0xffe1, Qt::Key_Shift, Qt::ShiftModifier, 0, 0},
    };
    // Every row goes through the Xkb path with its keycode present; a failure names the row.
    for (const NativeKey& key : keys) EXPECT_EQ(CodeOf(key, NativeKeys::Xkb), key.code) << key.what;
}

// Where events bring no keycode (the offscreen platform, synthetic events), Qt's key stands in.
TEST(VirtualKeys, WithoutNativeCodesQtsKeyStandsIn) {
    // Keycode and keysym are 0, so only Qt's key and its keypad modifier are left: keypad 7 gives
    // 103 and keypad Home 36, as with a keycode and Num Lock on or off, and minus or # still give
    // 0.
    const NativeKey keys[] = {
        {"3", 0, 0, Qt::Key_3, Qt::NoModifier, 0, 51},
        {"Shift+0", 0, 0, Qt::Key_0, Qt::ShiftModifier, 0, 48},
        {"keypad 7", 0, 0, Qt::Key_7, Qt::KeypadModifier, 0, 103},
        {"Home", 0, 0, Qt::Key_Home, Qt::NoModifier, 0, 36},
        {"keypad Home", 0, 0, Qt::Key_Home, Qt::KeypadModifier, 0, 36},
        {"keypad Begin", 0, 0, Qt::Key_Clear, Qt::KeypadModifier, 0, 12},
        {"Return", 0, 0, Qt::Key_Return, Qt::NoModifier, 0, 13},
        {"keypad Enter", 0, 0, Qt::Key_Enter, Qt::KeypadModifier, 0, 13},
        {"Space", 0, 0, Qt::Key_Space, Qt::NoModifier, 0, 32},
        {"Delete", 0, 0, Qt::Key_Delete, Qt::NoModifier, 0, 46},
        {"Escape", 0, 0, Qt::Key_Escape, Qt::NoModifier, 0, 27},
        {"keypad -", 0, 0, Qt::Key_Minus, Qt::KeypadModifier, 0, 109},
        {"keypad +", 0, 0, Qt::Key_Plus, Qt::KeypadModifier, 0, 107},
        {"minus", 0, 0, Qt::Key_Minus, Qt::NoModifier, 0, 0},
        {"#", 0, 0, Qt::Key_NumberSign, Qt::ShiftModifier, 0, 0},
    };
    for (const NativeKey& key : keys) {
        EXPECT_EQ(CodeOf(key, NativeKeys::None), key.code) << key.what;
        // An Xkb lookup handed an event with keycode 0 must fall back to Qt's key and agree with
        // the None path.
        EXPECT_EQ(CodeOf(key, NativeKeys::Xkb), key.code) << key.what << ", an event without a keycode";
    }
}

}  // namespace
}  // namespace vorlan
