/*
 * Checks how arguments become one command text and what is read from it: arguments are joined with
 * spaces, trimmed, lowercased and followed by /c, the switch is the character at index 1, and the
 * preview handle is the number starting at index 3.
 */
#include <gtest/gtest.h>

#include "shell/command_line.h"

namespace vorlan {
namespace {

TEST(CommandLine, TheSwitchIsTheSecondCharacterOfTheCommandText) {
    const struct {
        std::vector<std::string> arguments;
        const char* text;
        char choice;
    } cases[] = {
        {{}, "/c", 'c'},
        {{"/S"}, "/s/c", 's'},
        {{"-s"}, "-s/c", 's'},
        {{"  /s  "}, "/s/c", 's'},
        {{"/p", "640"}, "/p 640/c", 'p'},
        {{"/c:640"}, "/c:640/c", 'c'},
        {{"s"}, "s/c", '/'},
        {{"/A"}, "/a/c", 'a'},
        {{"/g"}, "/g/c", 'g'},
        {{"/x"}, "/x/c", 'x'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CommandText(c.arguments), c.text);
        EXPECT_EQ(SwitchOf(CommandText(c.arguments)), c.choice) << c.text;
    }
}

// Index 3 of "/p640/c" is the 4, so 40 is read; reading stops at a non-digit, overflow gives the
// int32 maximum and junk gives 0.
TEST(CommandLine, ThePreviewHandleIsReadFromTheFourthCharacter) {
    const struct { std::vector<std::string> arguments; int32_t handle; } cases[] = {
        {{"/p", "640"}, 640},
        {{"/p640"}, 40},
        {{"/p"}, 0},
        {{"/p", "12345678"}, 12345678},
        {{"/p", "2.5"}, 2},
        {{"/p", "99999999999"}, 2147483647},
        {{"/p", "junk"}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PreviewHandle(CommandText(c.arguments)), c.handle);
}

}  // namespace
}  // namespace vorlan
