#include "platform/regedit_encoding.h"

namespace vorlan {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kUtf16Mark = "\xff\xfe"sv;
// Starts a character that is no Latin-1 one in text read from UTF-16.
constexpr char kWide = '\0';
constexpr size_t kWideSize = 4;

uint8_t Byte(char c) { return static_cast<uint8_t>(c); }

void AppendUnit(uint16_t unit, std::string& text) {
    if (unit != 0 && unit <= 0xff) {
        text += static_cast<char>(unit);
        return;
    }
    text += kWide;
    text += static_cast<char>(0x80 | unit >> 12);
    text += static_cast<char>(0x80 | (unit >> 6 & 0x3f));
    text += static_cast<char>(0x80 | (unit & 0x3f));
}

}  // namespace

RegeditEncoding EncodingOf(std::string_view file) {
    if (file.starts_with("\xff\xfe\0\0"sv) || file.starts_with("\xfe\xff"sv)) return RegeditEncoding::Unknown;
    if (file.starts_with(kUtf16Mark)) return file.size() % 2 == 0 ? RegeditEncoding::Utf16 : RegeditEncoding::Unknown;
    // No REGEDIT4 text holds a zero byte, and UTF-16 (or UTF-32) without its mark holds one in its
    // first two bytes. A save never changes those two, so the file it writes reads as it did.
    if (file.starts_with('\0') || (file.size() >= 2 && file[1] == '\0')) return RegeditEncoding::Unknown;
    return RegeditEncoding::SingleByte;
}

void AppendDecoded(std::string_view file, RegeditEncoding encoding, std::string& text) {
    if (encoding != RegeditEncoding::Utf16) {
        text += file;
        return;
    }
    for (size_t at = kUtf16Mark.size(); at + 1 < file.size(); at += 2)
        AppendUnit(static_cast<uint16_t>(Byte(file[at]) | Byte(file[at + 1]) << 8), text);
}

std::string Encoded(std::string text, RegeditEncoding encoding) {
    if (encoding != RegeditEncoding::Utf16) return text;
    std::string file(kUtf16Mark);
    file.reserve(kUtf16Mark.size() + 2 * text.size());
    for (size_t at = 0; at < text.size(); ++at) {
        uint16_t unit = Byte(text[at]);
        if (text[at] == kWide && at + kWideSize <= text.size()) {
            unit = static_cast<uint16_t>((Byte(text[at + 1]) & 0x3f) << 12 | (Byte(text[at + 2]) & 0x3f) << 6 |
                                         (Byte(text[at + 3]) & 0x3f));
            at += kWideSize - 1;
        }
        file += static_cast<char>(unit & 0xff);
        file += static_cast<char>(unit >> 8);
    }
    return file;
}

}  // namespace vorlan
