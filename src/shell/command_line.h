// How the command line chooses a run mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorlan {

// The arguments joined by one blank, lower-cased, trimmed, with "/c" appended.
std::string CommandText(const std::vector<std::string>& arguments);

// The second character of the command text: "a", "c", "p", "s", "g" or anything else.
char SwitchOf(const std::string& commandText);

// The preview's parent window: the number that starts at the fourth character
// of the trimmed command text, rounded to a 32-bit integer.
int32_t PreviewHandle(const std::string& commandText);

}  // namespace vorlan
