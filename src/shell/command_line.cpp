/*
 * Joins the program's arguments into one lower-cased, trimmed command text ending in "/c"; the
 * switch character and the preview window's number are then read from that text.
 */
#include "shell/command_line.h"

#include <cctype>

#include "core/numbers.h"

namespace vorlan {

namespace {

// Only blanks are trimmed; a text of blanks alone gives "".
std::string Trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string CommandText(const std::vector<std::string>& arguments) {
    std::string joined;
    for (size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) joined += ' ';
        joined += arguments[i];
    }
    for (char& c : joined) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // With no arguments the text is "/c", so the switch read from it is 'c'.
    return Trimmed(joined) + "/c";
}

char SwitchOf(const std::string& commandText) { return commandText.size() > 1 ? commandText[1] : '\0'; }

int32_t PreviewHandle(const std::string& commandText) {
    const std::string trimmed = Trimmed(commandText);
    // For "/p 1234/c" the text from the fourth character, "1234/c", is passed on; a text of three
    // characters or fewer passes "".
    return NearestInt32(LeadingNumber(trimmed.size() > 3 ? std::string_view(trimmed).substr(3) : ""));
}

}  // namespace vorlan
