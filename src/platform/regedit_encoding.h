// The encodings a registry file comes in: REGEDIT4 text, one byte a character, and the registry
// editor's export in UTF-16LE with its byte-order mark. Both are read as one text of single bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorlan {

enum class RegeditEncoding : uint8_t {
    SingleByte,
    Utf16,
    Unknown,  // a mark of another Unicode form, or UTF-16 without its mark or cut in the middle of a character
};

RegeditEncoding EncodingOf(std::string_view file);

// The file's text as single bytes, after `text`. A character of Latin-1 (the program's text) is its
// byte; any other, and a zero, is a zero byte and three bytes above 0x7f, which no line holds
// otherwise, so that it stays as it was. Any other encoding is taken as it is.
void AppendDecoded(std::string_view file, RegeditEncoding encoding, std::string& text);
// The file again from such text. Lines rendered here hold no zero byte, so they come out as the
// Latin-1 characters they are.
std::string Encoded(std::string text, RegeditEncoding encoding);

}  // namespace vorlan
