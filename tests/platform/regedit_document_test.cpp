// The registry file's text on its own: its lines, what each line is, and what a change does to it.
#include "platform/regedit_document.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry_file.h"  // the type codes

// An allocation fails once this many more have been made, while it is not negative: how a test
// runs a change out of memory at each of its allocations in turn. The one allocator of the process
// is the only place to count them.
std::atomic<long>& AllocationsLeft() {
    static std::atomic<long> left{-1};
    return left;
}

void* operator new(std::size_t size) {
    if (const long left = AllocationsLeft().load(); left == 0) {
        AllocationsLeft() = -1;
        throw std::bad_alloc();
    } else if (left > 0) {
        AllocationsLeft() = left - 1;
    }
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }

namespace vorlan {
namespace {

using namespace std::string_literals;

constexpr char kKey[] = "Software\\Quentaro\\Vorlan Screen Saver";
constexpr char kKeyLine[] = "[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]";
constexpr char kOther[] = "Software\\Other";
constexpr char kOtherLine[] = "[HKEY_CURRENT_USER\\Software\\Other]";

RegistryValue Text(const std::string& text) { return {REG_SZ, std::vector<uint8_t>(text.begin(), text.end())}; }

// The value as text, or nothing.
std::optional<std::string> TextOf(const RegeditDocument& document, const std::string& key, const std::string& name) {
    const std::optional<RegistryValue> value = document.valueOf(key, name);
    if (!value) return std::nullopt;
    return std::string(value->data.begin(), value->data.end());
}

TEST(RegeditDocumentLines, LfCrLfAndALoneCrEachEndALineWhereverTheyStand) {
    const struct {
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\nb\r\nc\rd", {"a\n", "b\r\n", "c\r", "d"}},
        {"a\rb\nc\r\n", {"a\r", "b\n", "c\r\n"}},
        {"\r\r\n\n\r", {"\r", "\r\n", "\n", "\r"}},
        {"\n\r", {"\n", "\r"}},
    };
    for (const auto& c : cases) {
        const std::vector<std::string_view> lines = RegeditDocument::LinesOf(c.text);
        EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()), c.lines) << c.text;
    }
}

// Every line reads as what it plainly is, whatever ends the lines before it and whatever the
// file's first line ends with.
TEST(RegeditDocumentLines, EveryLineReadsAsItPlainlyIsInAnyMixOfLineEnds) {
    const struct {
        const char* what;
        std::string text;
        const char* key;
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"values ending in a lone CR in a file of LF",
         "REGEDIT4\n\n"s + kKeyLine + "\n\"A\"=\"1\"\r\"B\"=\"2\"\r\"C\"=\"3\"\n", kKey, "B", "2"},
        {"the last of them", "REGEDIT4\n\n"s + kKeyLine + "\n\"A\"=\"1\"\r\"B\"=\"2\"\r\"C\"=\"3\"\n", kKey, "C", "3"},
        {"another key's line ending in a lone CR in a file of CR LF",
         "REGEDIT4\r\n\r\n"s + kKeyLine + "\r\n\"A\"=\"1\"\r\n\r\n" + kOtherLine + "\r\"T\"=\"x\"\r\n\"U\"=\"y\"\r\n",
         kKey, "U", std::nullopt},
        {"that key's own value", "REGEDIT4\r\n\r\n"s + kKeyLine + "\r\n\"A\"=\"1\"\r\n\r\n" + kOtherLine + "\r\"T\"=\"x\"\r\n",
         kOther, "T", "x"},
        {"LF lines after a first line ending in a lone CR", "REGEDIT4\r"s + kKeyLine + "\n\"A\"=\"1\"\n", kKey, "A", "1"},
        {"a key line ending in a lone CR at the very end", "REGEDIT4\n"s + kKeyLine + "\r", kKey, "A", std::nullopt},
        {"hex data continued over lines ending each its own way",
         "REGEDIT4\n"s + kKeyLine + "\n\"Bin\"=hex:01,\\\r  02,\\\r\n  03\n", kKey, "Bin", "\x01\x02\x03"},
    };
    for (const auto& c : cases) {
        const RegeditDocument document(c.text);
        EXPECT_EQ(TextOf(document, c.key, c.name), c.value) << c.what;
        EXPECT_EQ(document.text(), c.text) << c.what;
    }
}

// A new line ends the way most of the file's lines end; the lines that are there keep their own.
TEST(RegeditDocumentLines, ANewLineEndsTheWayTheFileMostlyEndsItsLines) {
    const struct {
        const char* what;
        std::vector<std::string> ends;  // of the header, the blank line and the key line
        std::string added;
    } cases[] = {
        {"LF", {"\n", "\n", "\n"}, "\n"},
        {"CR LF after a first line ending in a lone CR", {"\r", "\r\n", "\r\n"}, "\r\n"},
        {"a lone CR after a first line ending in LF", {"\n", "\r", "\r"}, "\r"},
        {"LF after a first line ending in CR LF", {"\r\n", "\n", "\n"}, "\n"},
        {"one of each", {"\r", "\r\n", "\n"}, "\n"},
    };
    for (const auto& c : cases) {
        const std::string before = "REGEDIT4" + c.ends[0] + c.ends[1] + kKeyLine + c.ends[2];
        RegeditDocument document(before);
        document.set(kKey, "New", Text("n"));
        EXPECT_EQ(document.text(), before + "\"New\"=\"n\"" + c.added) << c.what;
    }
}

// Blanks before a key line or a value line are read past, as the registry editor does: an indented
// key line starts its section, and an indented value line is the value.
TEST(RegeditDocumentLines, AnIndentedLineIsTheKeyOrValueLineItPlainlyIs) {
    const std::string file = "REGEDIT4\n\n"s + kKeyLine + "\n  \"A\"=\"1\"\n\n \t" + kOtherLine +
                             "\n\"Step\"=\" 9\"\n\t[HKEY_LOCAL_MACHINE\\Software\\Else]\n\"B\"=\"2\"\n";
    const struct {
        const char* key;
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {kKey, "A", "1"},
        {kKey, "Step", std::nullopt},
        {kOther, "Step", " 9"},
        {kOther, "B", std::nullopt},
        {kKey, "B", std::nullopt},
    };
    RegeditDocument document(file);
    for (const auto& c : cases) EXPECT_EQ(TextOf(document, c.key, c.name), c.value) << c.key << " " << c.name;

    document.set(kKey, "A", Text("one"));
    document.set(kKey, "Step", Text(" 4"));
    document.set(kOther, "Step", Text(" 8"));
    EXPECT_EQ(document.text(), "REGEDIT4\n\n"s + kKeyLine + "\n  \"A\"=\"one\"\n\"Step\"=\" 4\"\n\n \t" + kOtherLine +
                                   "\n\"Step\"=\" 8\"\n\t[HKEY_LOCAL_MACHINE\\Software\\Else]\n\"B\"=\"2\"\n");
}

// UTF-16LE with its byte-order mark, as the registry editor exports.
std::string Utf16(const std::u16string& text) {
    std::string file = "\xff\xfe";
    for (char16_t unit : text) file += {static_cast<char>(unit & 0xff), static_cast<char>(unit >> 8)};
    return file;
}

// The export reads as the program's text (Latin-1), a character beyond it stays as it was, and a
// change is written back in UTF-16 whole: new lines and rewritten ones alike.
TEST(RegeditDocumentEncodings, TheRegistryEditorsUtf16ExportIsReadAndWrittenBackInUtf16) {
    const std::u16string header = u"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::u16string keyLine = u"[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]\r\n";
    const struct {
        const char* what;
        std::u16string before;  // the lines before ours, in our key's section
        const char* name;
        std::optional<std::string> value;
    } cases[] = {
        {"plain text", u"\"Step\"=\" 2\"\r\n", "Step", " 2"},
        {"Latin-1", u"\"Wave\"=\"caf\u00e9.wav\"\r\n", "Wave", "caf\xe9.wav"},
        {"a character beyond Latin-1, after a blank", u" \"Smile\"=\"\u263a\" ; \u263a\r\n", "Step", std::nullopt},
        {"a surrogate pair, one alone and a zero", u"; \U0001F600 \xd800 \u0000 \xdc00\r\n"s, "Step", std::nullopt},
        {"a key beyond Latin-1 is none of ours",
         u"\r\n[HKEY_CURRENT_USER\\Software\\\u263a]\r\n\"Step\"=\" 9\"\r\n\r\n" + keyLine, "Step", std::nullopt},
        {"a lone CR and a lone LF", u"\"Step\"=\" 2\"\r\"Other\"=\"x\"\n", "Step", " 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::u16string text = header + keyLine + c.before + u"\"PlaneNum\"=\" 7\" ; jets\r\n";
        RegeditDocument document(Utf16(text));
        EXPECT_TRUE(document.readable());
        EXPECT_EQ(document.text(), Utf16(text));
        EXPECT_EQ(TextOf(document, kKey, c.name), c.value);
        EXPECT_EQ(TextOf(document, kKey, "PlaneNum"), " 7");

        document.set(kKey, "PlaneNum", Text(" 8"));
        document.set(kKey, "Wave", Text("na\xefve.wav"));
        std::u16string after = header + keyLine + c.before + u"\"PlaneNum\"=\" 8\" ; jets\r\n";
        if (const size_t wave = after.find(u"\"Wave\"=\"caf\u00e9.wav\""); wave != std::u16string::npos) {
            after.replace(wave, 17, u"\"Wave\"=\"na\u00efve.wav\"");
        } else {
            after += u"\"Wave\"=\"na\u00efve.wav\"\r\n";
        }
        EXPECT_EQ(document.text(), Utf16(after));
        EXPECT_EQ(RegeditDocument(document.text()).text(), document.text());
    }
}

// What is in another encoding, or is UTF-16 without its mark or cut short, holds no value for the
// program and is kept byte for byte; REGEDIT4 text stays single bytes, a UTF-8 mark included.
TEST(RegeditDocumentEncodings, AFileInAnEncodingItCannotReadHoldsNothingAndIsKept) {
    const std::string value = "\"PlaneNum\"=\" 7\"\r\n";
    const std::string regedit4 = "REGEDIT4\r\n\r\n"s + kKeyLine + "\r\n" + value;
    auto wide = [](const std::string& text, bool bigEndian) {
        std::string file;
        for (char c : text) file += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return file;
    };
    const struct {
        const char* what;
        std::string file;
        bool readable;
    } cases[] = {
        {"REGEDIT4", regedit4, true},
        {"REGEDIT4 after a UTF-8 mark", "\xef\xbb\xbf" + regedit4, true},
        {"UTF-16LE with its mark", "\xff\xfe" + wide(regedit4, false), true},
        {"UTF-16LE cut in a character", "\xff\xfe" + wide(regedit4, false) + "\r", false},
        {"UTF-16LE without its mark", wide(regedit4, false), false},
        {"UTF-16BE with its mark", "\xfe\xff" + wide(regedit4, true), false},
        {"UTF-16BE without its mark", wide(regedit4, true), false},
        {"UTF-32LE", "\xff\xfe\0\0"s + wide(wide(regedit4, false), false), false},
        {"UTF-32BE", "\0\0\xfe\xff"s + wide(wide(regedit4, true), true), false},
        {"a lone zero byte", "\0"s, false},
        {"a zero byte after a line end", "\n\0"s, false},
    };
    for (const auto& c : cases) {
        const RegeditDocument document(c.file);
        EXPECT_EQ(document.readable(), c.readable) << c.what;
        EXPECT_EQ(document.text(), c.file) << c.what;
        EXPECT_EQ(TextOf(document, kKey, "PlaneNum"), c.readable ? std::optional<std::string>(" 7") : std::nullopt)
            << c.what;
    }
}

// Whichever allocation of a change fails, the document is as it was: its text, and the index over
// it, which then gives the change as it would have been.
TEST(RegeditDocumentChanges, AChangeThatRunsOutOfMemoryLeavesTheDocumentAsItWas) {
    const std::string file = "REGEDIT4\n\n"s + kKeyLine + "\n\"A\"=\"1\"\n\"B\"=\"2\" ; two\n\n" + kOtherLine + "\n\"C\"=\"3\"";
    const RegistryValue longValue{REG_BINARY, std::vector<uint8_t>(6000, 0x5a)};
    const struct {
        const char* what;
        std::string file;
        std::function<void(RegeditDocument&)> change;
    } cases[] = {
        {"a value in a new key", file, [](RegeditDocument& d) { d.set("Software\\New", "N", Text("n")); }},
        {"a new value in a key", file, [](RegeditDocument& d) { d.set(kKey, "N", Text("n")); }},
        {"a new value after a last line without its line end", file,
         [](RegeditDocument& d) { d.set(kOther, "N", Text("n")); }},
        {"a value rewritten", file, [](RegeditDocument& d) { d.set(kKey, "B", Text("two")); }},
        {"a value rewritten that needs more room than there is", file,
         [&](RegeditDocument& d) { d.set(kKey, "A", longValue); }},
        {"a new key", file, [](RegeditDocument& d) { d.addKey("Software\\New"); }},
        {"a value removed", file, [](RegeditDocument& d) { d.remove(kKey, "A"); }},
        {"a value in a new key of a UTF-16 file", Utf16(u"Windows Registry Editor Version 5.00\r\n"),
         [](RegeditDocument& d) { d.set("Software\\New", "N", Text("n")); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegeditDocument expected(c.file);
        c.change(expected);
        long failures = 0;
        for (long allocation = 0;; ++allocation) {
            RegeditDocument document(c.file);
            bool failed = false;
            AllocationsLeft() = allocation;
            try {
                c.change(document);
            } catch (const std::bad_alloc&) {
                failed = true;
            }
            AllocationsLeft() = -1;
            if (!failed) break;
            ++failures;
            ASSERT_EQ(document.text(), c.file) << "allocation " << allocation;
            c.change(document);
            ASSERT_EQ(document.text(), expected.text()) << "allocation " << allocation;
            for (const char* key : {kKey, kOther, "Software\\New"})
                ASSERT_EQ(document.valuesOf(key), expected.valuesOf(key)) << "allocation " << allocation;
        }
        EXPECT_GT(failures, 0) << "no allocation was tried";
    }
}

}  // namespace
}  // namespace vorlan
