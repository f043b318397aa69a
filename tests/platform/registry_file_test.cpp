/*
 * Checks RegistryFile, which offers the registry calls (create, open, query, set, delete, close a
 * key) over a REGEDIT4-style text file, together with its batches, snapshots, lock and default
 * path. Each fixture test gets a fresh temporary folder and one long-lived RegistryFile, "writer",
 * on registry.reg in it. Set goes through a given RegistryFile, while Get builds a new reader for
 * every call, so a check sees what reached the file on disk rather than what the writer remembers.
 * Later tests write hand-made files first, then check that reads find what each line plainly holds
 * and that writes change only the lines they must.
 */
#include "platform/environment_folders.h"
#include "platform/registry_file.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "platform/file_lock.h"
#include "platform/whole_file.h"
#include "support/hang_guard.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

constexpr char kKey[] = "Software\\Quentaro\\Vorlan Screen Saver";
constexpr char kKeyLine[] = "[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]";

// Views the string's characters as the byte pointer the value calls take; the pointer is good only
// while the string lives.
const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }
// Narrows to the 32-bit length the value calls take; the strings in these tests are far below that
// limit.
uint32_t Size(const std::string& text) { return static_cast<uint32_t>(text.size()); }

// Gives the permission bits alone, as in 0600, with the file type masked off; stat follows a link
// to its target.
unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

// The leading "\n" lets the file's first line match too, and the trailing "\n" makes it match
// whole LF-ended lines only: HasLine("a\nbc\n", "b") is false.
bool HasLine(const std::string& text, const std::string& line) {
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// One read's outcome: the status of the last call made, and the type and bytes only when that call
// succeeded.
struct Stored {
    long status = ERROR_SUCCESS;
    uint32_t type = 0;
    std::string bytes;
};

class RegistryFileTest : public ::testing::Test {
protected:
    // Every fixture test uses this one path inside its own temporary folder.
    fs::path file() const { return dir / "registry.reg"; }

    // Creates the key (or opens it when it is there), sets the value, and always closes the handle
    // it got. It returns the first failing status; a failed close fails the test on its own.
    long Set(RegistryFile& registry, const std::string& key, const std::string& name, uint32_t type,
             const std::string& bytes) {
        HKEY handle = 0;
        if (const long status = registry.RegCreateKeyA(HKEY_CURRENT_USER, key, &handle); status != ERROR_SUCCESS) {
            return status;
        }
        const long status = registry.RegSetValueExA(handle, name, type, Bytes(bytes), Size(bytes));
        EXPECT_EQ(registry.RegCloseKey(handle), ERROR_SUCCESS);
        return status;
    }
    // The common case: the writer and the program's own key.
    long Set(const std::string& name, uint32_t type, const std::string& bytes) {
        return Set(writer, kKey, name, type, bytes);
    }

    // Reads as a program starting afresh would: size first, then the data.
    Stored Get(const std::string& key, const std::string& name) {
        // A new object per read, so nothing the writer holds in memory can answer for the file.
        RegistryFile reader(file());
        HKEY handle = 0;
        Stored stored;
        stored.status = reader.RegOpenKeyA(HKEY_CURRENT_USER, key, &handle);
        if (stored.status != ERROR_SUCCESS) return stored;
        uint32_t size = 0;
        // With no buffer, the call reports only the type and the size needed.
        stored.status = reader.RegQueryValueExA(handle, name, &stored.type, nullptr, &size);
        if (stored.status == ERROR_SUCCESS) {
            // Filled with 'Z' (0x5a) so any byte the second call fails to write shows up in the
            // comparison.
            stored.bytes.assign(size, '\x5a');
            uint32_t type = 0;
            stored.status =
                reader.RegQueryValueExA(handle, name, &type, reinterpret_cast<uint8_t*>(stored.bytes.data()), &size);
            // The second call must give the same type and the same size as the first.
            EXPECT_EQ(type, stored.type);
            EXPECT_EQ(size, stored.bytes.size());
        }
        reader.RegCloseKey(handle);
        return stored;
    }
    Stored Get(const std::string& name) { return Get(kKey, name); }

    // "Value" as this object sees it now, through its snapshot or its memory of a stuck lock.
    static std::string ValueThrough(RegistryFile& registry) {
        HKEY key = 0;
        std::string bytes(16, '\0');
        auto size = static_cast<uint32_t>(bytes.size());
        registry.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key);
        registry.RegQueryValueExA(key, "Value", nullptr, reinterpret_cast<uint8_t*>(bytes.data()), &size);
        registry.RegCloseKey(key);
        return bytes.substr(0, size);
    }

    std::string Text() const { return testing::ReadFile(file()); }

    // Declared before the writer so the folder exists first, since members are built in
    // declaration order and the writer's path lies inside it.
    testing::TempDir dir;
    RegistryFile writer{file()};
};

TEST_F(RegistryFileTest, ValuesKeepTheirTypeAndExactBytesInTheirOwnLine) {
    const struct {
        std::string name;
        uint32_t type;
        std::string bytes;
        std::string line;
    } cases[] = {
        {"BKWav", REG_SZ, "Planes.Wav", R"("BKWav"="Planes.Wav")"},
        {"PlaneNum", REG_SZ, " 3", R"("PlaneNum"=" 3")"},
        {"IPname 0", REG_SZ, "", R"("IPname 0"="")"},
        {"Terminated", REG_SZ, "abc\0"s, R"("Terminated"=hex(1):61,62,63,00)"},
        {"Zero inside", REG_SZ, "ab\0cd"s, R"("Zero inside"=hex(1):61,62,00,63,64)"},
        {"Line breaks", REG_SZ, "a\r\nb", R"("Line breaks"=hex(1):61,0d,0a,62)"},
        {R"(a "quoted" \name\)", REG_SZ, R"(C:\dir\"x")", R"("a \"quoted\" \\name\\"="C:\\dir\\\"x\"")"},
        {"a=b;[c]", REG_SZ, "[HKEY_CURRENT_USER\\x]", R"("a=b;[c]"="[HKEY_CURRENT_USER\\x]")"},
        {"Accented", REG_SZ, "caf\xe9 \xc3\xa9", "\"Accented\"=\"caf\xe9 \xc3\xa9\""},
        {"", REG_SZ, "unnamed", R"(@="unnamed")"},
        {"@", REG_SZ, "named at", R"("@"="named at")"},
        {"Ten", REG_DWORD, "\x0a\0\0\0"s, R"("Ten"=dword:0000000a)"},
        {"Minus one", REG_DWORD, "\xff\xff\xff\xff", R"("Minus one"=dword:ffffffff)"},
        {"Short dword", REG_DWORD, "\x01\x02", R"("Short dword"=hex(4):01,02)"},
        {"Multi", REG_MULTI_SZ, "a\0b\0\0"s, R"("Multi"=hex(7):61,00,62,00,00)"},
        {"Expand", REG_EXPAND_SZ, "%HOME%\0"s, R"("Expand"=hex(2):25,48,4f,4d,45,25,00)"},
        {"Binary", REG_BINARY, "\0\xff\x10"s, R"("Binary"=hex(3):00,ff,10)"},
        {"Nothing", REG_NONE, "", R"("Nothing"=hex(0):)"},
        {"Odd type", 0x20000, "\x01", R"("Odd type"=hex(20000):01)"},
    };
    // Every value is set before any is read, so the checks below all see one file that holds them
    // all.
    for (const auto& c : cases) ASSERT_EQ(Set(c.name, c.type, c.bytes), ERROR_SUCCESS) << c.line;

    const std::string text = Text();
    // The first write makes the header, a blank line and the key's section.
    EXPECT_TRUE(text.starts_with("REGEDIT4\n\n"s + kKeyLine + "\n"));
    for (const auto& c : cases) {
        // Each value must be on one line of its own, in the form its case gives: plain text
        // quoted, a DWORD of four bytes as dword:, and anything else, a REG_SZ holding a zero or a
        // line break included, as hex(type) bytes.
        EXPECT_TRUE(HasLine(text, c.line)) << c.line;
        // Each value read back must keep its type and exact bytes, a trailing zero included.
        const Stored stored = Get(c.name);
        EXPECT_EQ(stored.status, ERROR_SUCCESS) << c.line;
        EXPECT_EQ(stored.type, c.type) << c.line;
        EXPECT_EQ(stored.bytes, c.bytes) << c.line;
    }
}

TEST_F(RegistryFileTest, LongDataWrapsOntoContinuationLines) {
    std::string bytes;
    // The product wraps when cast to a char (37 * 7 = 259 gives 0x03), so the bytes include 00 and
    // bytes above 0x7f.
    for (int i = 0; i < 300; ++i) bytes += static_cast<char>(i * 7);
    ASSERT_EQ(Set("Long", REG_BINARY, bytes), ERROR_SUCCESS);

    const std::string text = Text();
    // The first line holds 21 bytes: 14 characters of name and type plus 63 of "xx," make 77, and
    // the backslash makes 78.
    EXPECT_TRUE(HasLine(text, R"("Long"=hex(3):00,07,0e,15,1c,23,2a,31,38,3f,46,4d,54,5b,62,69,70,77,7e,85,8c,\)"));
    std::istringstream lines(text);
    int continued = 0;
    for (std::string line; std::getline(lines, line);) {
        // getline drops the "\n", so only the text is counted. At three characters a byte, an
        // 80-character line holds at most 26 bytes, so 300 bytes take at least 12 lines, of which
        // at least 11 are continued.
        EXPECT_LE(line.size(), 80u) << line;
        continued += line.ends_with('\\');
    }
    EXPECT_GE(continued, 10);
    EXPECT_EQ(Get("Long").bytes, bytes);
}

TEST_F(RegistryFileTest, NamesAndKeysMatchInAnyCaseAndKeepTheirSpelling) {
    ASSERT_EQ(Set("PlaneNum", REG_SZ, " 3"), ERROR_SUCCESS);
    // Both the key path and the value name are looked up regardless of case.
    EXPECT_EQ(Get("SOFTWARE\\quentaro\\VORLAN screen SAVER", "planeNUM").bytes, " 3");

    // A write spelled in another case lands on the same line and section.
    ASSERT_EQ(Set(writer, "software\\QUENTARO\\vorlan Screen saver", "PLANENUM", REG_SZ, " 5"), ERROR_SUCCESS);
    const std::string text = Text();
    // The whole text is compared, which shows there is no second section and no second line, and
    // that the first spelling of both the key and the name is kept.
    EXPECT_EQ(text, "REGEDIT4\n\n"s + kKeyLine + "\n\"PlaneNum\"=\" 5\"\n\n");
}

TEST_F(RegistryFileTest, CreatingAKeyMakesItsParentsTheFileAndAPrivateFolder) {
    // Two folders that do not exist yet stand above the file.
    const fs::path nested = dir / "config" / "vorlan" / "registry.reg";
    RegistryFile registry(nested);
    HKEY handle = 0;
    ASSERT_EQ(registry.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);
    // A handle is never 0, the value that the handle test below refuses.
    EXPECT_NE(handle, 0u);

    // Creating a key alone writes the file, with an empty section and a blank line after it.
    EXPECT_EQ(testing::ReadFile(nested), "REGEDIT4\n\n"s + kKeyLine + "\n\n");
    EXPECT_EQ(ModeOf(nested), 0600u);
    // The lock file sits beside the file, named with ".lock" added, and it is private too.
    EXPECT_EQ(ModeOf(fs::path(nested) += ".lock"), 0600u);
    EXPECT_EQ(ModeOf(nested.parent_path()), 0700u);
    EXPECT_EQ(ModeOf(nested.parent_path().parent_path()), 0700u);

    // Keys above the one created open too, with a trailing backslash and another case allowed.
    for (const char* parent : {"Software", "Software\\Quentaro", "software\\quentaro\\"}) {
        HKEY opened = 0;
        EXPECT_EQ(registry.RegOpenKeyA(HKEY_CURRENT_USER, parent, &opened), ERROR_SUCCESS) << parent;
    }
    // Sentinel: a failed open must leave the output as it was. "Soft" is the start of "Software"
    // but no key of its own, so keys match by whole path parts.
    HKEY untouched = 77;
    EXPECT_EQ(registry.RegOpenKeyA(HKEY_CURRENT_USER, "Soft", &untouched), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(untouched, 77u);
}

// A new file is private (above); a file that is there keeps its mode, and one whose mode lets
// nobody write it is left alone, by the superuser too, who passes every permission check.
TEST_F(RegistryFileTest, RewritingKeepsTheFilesModeAndLeavesAFileNobodyMayWrite) {
    const struct {
        unsigned mode;
        bool written;
    } cases[] = {{0600, true}, {0644, true}, {0640, true}, {0444, false}, {0400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.mode);
        // Each case starts from a new file, which the first Set makes with mode 0600.
        fs::remove(file());
        ASSERT_EQ(Set("a", REG_SZ, "1"), ERROR_SUCCESS);
        // replace sets exactly the case's bits and nothing else.
        fs::permissions(file(), static_cast<fs::perms>(c.mode), fs::perm_options::replace);
        const std::string before = Text();

        // A single write reports failure only where the mode lets nobody write.
        EXPECT_EQ(Set("a", REG_SZ, "2") == ERROR_SUCCESS, c.written);
        // Inside a batch the write is held until commit, so the failure comes out as a
        // WriteFailure with its reason; the Set status is not checked.
        RegistryFile::Batch batch(writer);
        Set("b", REG_SZ, "3");
        const std::optional<WriteFailure> failure = batch.commit();
        EXPECT_EQ(failure.has_value(), !c.written);
        if (failure) {
            // The reason is the system's text for a permission error.
            EXPECT_EQ(failure->reason, "Permission denied");
        }

        // The file keeps its mode whether it was rewritten or left alone.
        EXPECT_EQ(ModeOf(file()), c.mode);
        EXPECT_EQ(Get("a").bytes, c.written ? "2" : "1");
        if (!c.written) {
            EXPECT_EQ(Text(), before);
        }
        // No ".tmp" file is left beside the file, whether the write went through or not.
        EXPECT_FALSE(fs::exists(fs::path(file()) += ".tmp"));
    }
}

TEST_F(RegistryFileTest, AMissingFileKeyOrValueIsNotFoundAndLeavesTheOutputsAlone) {
    HKEY handle = 77;
    // No file yet: the open fails, and it does not create the file.
    EXPECT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(fs::exists(file()));

    ASSERT_EQ(Set("Present", REG_SZ, "x"), ERROR_SUCCESS);
    // With the file there, a key nobody made still fails, and the handle keeps its sentinel.
    EXPECT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, "Software\\Nobody", &handle), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(handle, 77u);

    ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);
    // Sentinels for type, size and data: none of them may change when the value is absent.
    uint32_t type = 99;
    uint32_t size = 99;
    uint8_t data[4] = {1, 2, 3, 4};
    EXPECT_EQ(writer.RegQueryValueExA(handle, "Absent", &type, data, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(type, 99u);
    EXPECT_EQ(size, 99u);
    EXPECT_EQ(data[0], 1);
    // Deleting a value that is not there fails the same way.
    EXPECT_EQ(writer.RegDeleteValueA(handle, "Absent"), ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFileTest, OnlyOpenHandlesAndTheUserRootAreAccepted) {
    HKEY handle = 77;
    // A root other than HKEY_CURRENT_USER is refused, by opening and by creating alike.
    EXPECT_EQ(writer.RegOpenKeyA(0x80000002u, kKey, &handle), ERROR_INVALID_HANDLE);
    EXPECT_EQ(writer.RegCreateKeyA(0x80000002u, kKey, &handle), ERROR_INVALID_HANDLE);
    EXPECT_EQ(handle, 77u);

    HKEY closed = 0;
    ASSERT_EQ(writer.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &closed), ERROR_SUCCESS);
    ASSERT_EQ(writer.RegCloseKey(closed), ERROR_SUCCESS);
    const std::string text = Text();
    // A zero handle, one already closed, and a number never given out are all refused by every
    // call.
    for (const HKEY bad : {HKEY{0}, closed, HKEY{12345}}) {
        uint32_t size = 0;
        EXPECT_EQ(writer.RegQueryValueExA(bad, "a", nullptr, nullptr, &size), ERROR_INVALID_HANDLE) << bad;
        EXPECT_EQ(writer.RegSetValueExA(bad, "a", REG_SZ, Bytes("x"), 1), ERROR_INVALID_HANDLE) << bad;
        EXPECT_EQ(writer.RegDeleteValueA(bad, "a"), ERROR_INVALID_HANDLE) << bad;
        EXPECT_EQ(writer.RegCloseKey(bad), ERROR_INVALID_HANDLE) << bad;
    }
    // None of the refused calls touched the file.
    EXPECT_EQ(Text(), text);
}

TEST_F(RegistryFileTest, NamesAndKeysALineCannotHoldAreRefused) {
    ASSERT_EQ(Set("Kept", REG_SZ, "x"), ERROR_SUCCESS);
    const std::string text = Text();
    // A name with a line break in it could not stay on one line, so it is refused.
    EXPECT_NE(Set("two\nlines", REG_SZ, "x"), ERROR_SUCCESS);
    EXPECT_NE(Set(writer, "Software\\two\nlines", "a", REG_SZ, "x"), ERROR_SUCCESS);
    // A leading backslash makes an empty first part of the key path, which is refused too.
    EXPECT_NE(Set(writer, "\\Software", "a", REG_SZ, "x"), ERROR_SUCCESS);
    // A refused call leaves no partial section or line in the file.
    EXPECT_EQ(Text(), text);
}

TEST_F(RegistryFileTest, ASmallBufferGetsMoreDataAndTheSizeAndNothingWritten) {
    const std::string value = "0123456789";
    ASSERT_EQ(Set("Ten bytes", REG_SZ, value), ERROR_SUCCESS);
    HKEY handle = 0;
    ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);

    const struct {
        uint32_t size;
        long status;
    } cases[] = {
        {0, ERROR_MORE_DATA}, {4, ERROR_MORE_DATA}, {9, ERROR_MORE_DATA}, {10, ERROR_SUCCESS}, {16, ERROR_SUCCESS}};
    for (const auto& c : cases) {
        // Filled with 0xcc so untouched bytes show.
        std::string buffer(16, '\xcc');
        uint32_t size = c.size;
        uint32_t type = 0;
        EXPECT_EQ(writer.RegQueryValueExA(handle, "Ten bytes", &type, reinterpret_cast<uint8_t*>(buffer.data()), &size),
                  c.status)
            << c.size;
        // Whatever the buffer's size, the size comes back as the value's 10 bytes. Sizes 0, 4 and
        // 9 get ERROR_MORE_DATA with the buffer untouched, while 10 and 16 get the bytes, with the
        // rest still 0xcc.
        EXPECT_EQ(size, 10u) << c.size;
        EXPECT_EQ(type, REG_SZ) << c.size;
        const std::string expected =
            c.status == ERROR_SUCCESS ? value + std::string(6, '\xcc') : std::string(16, '\xcc');
        EXPECT_EQ(buffer, expected) << c.size;
    }
}

TEST_F(RegistryFileTest, AHandleSeesTheValuesOfItsOpeningPlusItsOwnWrites) {
    ASSERT_EQ(Set("Shared", REG_SZ, "old"), ERROR_SUCCESS);
    HKEY handle = 0;
    // The handle is opened while "Shared" holds "old".
    ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);

    // A second object on the same file, as another program would have.
    RegistryFile other(file());
    ASSERT_EQ(Set(other, kKey, "Shared", REG_SZ, "new"), ERROR_SUCCESS);
    ASSERT_EQ(Set(other, kKey, "Theirs", REG_SZ, "t"), ERROR_SUCCESS);
    ASSERT_EQ(writer.RegSetValueExA(handle, "Mine", REG_SZ, Bytes("m"), 1), ERROR_SUCCESS);

    char bytes[8] = {};
    uint32_t size = sizeof bytes;
    ASSERT_EQ(writer.RegQueryValueExA(handle, "Shared", nullptr, reinterpret_cast<uint8_t*>(bytes), &size),
              ERROR_SUCCESS);
    // The handle still sees the value as it was when the handle opened, not the other object's
    // "new".
    EXPECT_EQ(std::string(bytes, size), "old");
    size = 0;
    EXPECT_EQ(writer.RegQueryValueExA(handle, "Mine", nullptr, nullptr, &size), ERROR_SUCCESS);
    // The other's new value is not seen through the older handle, though its own "Mine" is.
    EXPECT_EQ(writer.RegQueryValueExA(handle, "Theirs", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);

    // On disk, both objects' writes are there side by side.
    EXPECT_EQ(Get("Shared").bytes, "new");
    EXPECT_EQ(Get("Theirs").bytes, "t");
    EXPECT_EQ(Get("Mine").bytes, "m");

    // Deleting goes by name regardless of case, and the delete reaches the file as well as the
    // handle.
    ASSERT_EQ(writer.RegDeleteValueA(handle, "shared"), ERROR_SUCCESS);
    EXPECT_EQ(writer.RegQueryValueExA(handle, "Shared", nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Get("Shared").status, ERROR_FILE_NOT_FOUND);
}

TEST_F(RegistryFileTest, LinesNotUnderstoodAreReadAroundAndKeptInPlace) {
    const std::string before =
        "REGEDIT4\n"
        "\n"
        "; a note from a person\n"
        "[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]\n"
        "\"PlaneNum\"=\" 3\"\n"
        "this line means nothing\n"
        "\"Bad\"=\"a\\qb\"\n"
        "\"Ten\"=dword:0000000a\n"
        "\"Multi\"=hex(7):61,00,\\\n"
        "  62,00,00\n"
        "\"Twice\"=\"first\"\n"
        "\"Broken\"=hex:4g\n"
        "\"Crlf\"=\"x\"\r\n"
        "\"Twice\"=\"second\"\n"
        "\"Tail\"=dword:123456789\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quentaro\\Vorlan Screen Saver]\n"
        "\"Foreign\"=\"not ours\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
        "\"ScreenSaveUsePassword\"=\"1\"\n"
        "[broken section\n"
        "; last words";
    testing::WriteFile(file(), before);

    const struct {
        std::string key;
        std::string name;
        long status;
        std::string bytes;
    } reads[] = {
        {kKey, "PlaneNum", ERROR_SUCCESS, " 3"},
        {kKey, "Ten", ERROR_SUCCESS, "\x0a\0\0\0"s},
        {kKey, "Multi", ERROR_SUCCESS, "a\0b\0\0"s},
        {kKey, "Twice", ERROR_SUCCESS, "second"},
        {kKey, "Crlf", ERROR_SUCCESS, "x"},
        {kKey, "Bad", ERROR_FILE_NOT_FOUND, ""},
        {kKey, "Broken", ERROR_FILE_NOT_FOUND, ""},
        {kKey, "Tail", ERROR_FILE_NOT_FOUND, ""},
        {kKey, "Foreign", ERROR_FILE_NOT_FOUND, ""},
        {"Control Panel\\desktop", "ScreenSaveUsePassword", ERROR_SUCCESS, "1"},
    };
    for (const auto& r : reads) {
        const Stored stored = Get(r.key, r.name);
        EXPECT_EQ(stored.status, r.status) << r.name;
        EXPECT_EQ(stored.bytes, r.bytes) << r.name;
    }

    // The writes below must change only the lines of the values they set.
    ASSERT_EQ(Set("PlaneNum", REG_SZ, " 5"), ERROR_SUCCESS);
    ASSERT_EQ(Set("Twice", REG_SZ, "third"), ERROR_SUCCESS);
    ASSERT_EQ(Set("New", REG_SZ, "n"), ERROR_SUCCESS);
    ASSERT_EQ(Set(writer, "Software\\Other", "Added", REG_DWORD, "\x01\0\0\0"s), ERROR_SUCCESS);
    // PlaneNum and the last Twice are rewritten in place, New joins the end of its key's section,
    // and Software\Other comes as a new section at the end of the file. "; last words" gains a
    // line end before it, and a blank line separates the new section.
    const std::string after =
        "REGEDIT4\n"
        "\n"
        "; a note from a person\n"
        "[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]\n"
        "\"PlaneNum\"=\" 5\"\n"
        "this line means nothing\n"
        "\"Bad\"=\"a\\qb\"\n"
        "\"Ten\"=dword:0000000a\n"
        "\"Multi\"=hex(7):61,00,\\\n"
        "  62,00,00\n"
        "\"Twice\"=\"first\"\n"
        "\"Broken\"=hex:4g\n"
        "\"Crlf\"=\"x\"\r\n"
        "\"Twice\"=\"third\"\n"
        "\"Tail\"=dword:123456789\n"
        "\"New\"=\"n\"\n"
        "\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quentaro\\Vorlan Screen Saver]\n"
        "\"Foreign\"=\"not ours\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\Control Panel\\desktop]\n"
        "\"ScreenSaveUsePassword\"=\"1\"\n"
        "[broken section\n"
        "; last words\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Other]\n"
        "\"Added\"=dword:00000001\n"
        "\n";
    EXPECT_EQ(Text(), after);

    // A value spread over continuation lines is replaced whole by one line.
    ASSERT_EQ(Set("Multi", REG_SZ, "flat"), ERROR_SUCCESS);
    EXPECT_NE(Text().find("\"Multi\"=\"flat\"\n\"Twice\"=\"first\"\n"), std::string::npos);

    HKEY handle = 0;
    ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);
    // The name is matched regardless of case. Every line of it goes, since the read below finds no
    // "Twice", and the last one's going leaves Crlf's CR LF right before Tail.
    ASSERT_EQ(writer.RegDeleteValueA(handle, "TWICE"), ERROR_SUCCESS);
    EXPECT_EQ(Get("Twice").status, ERROR_FILE_NOT_FOUND);
    EXPECT_NE(Text().find("\"Crlf\"=\"x\"\r\n\"Tail\"=dword:123456789\n"), std::string::npos);
}

TEST_F(RegistryFileTest, ValuesOfAKeySplitOverSectionsAreMerged) {
    testing::WriteFile(file(),
                       "REGEDIT4\n\n"s + kKeyLine +
                           "\n\"A\"=\"1\"\n\"B\"=\"1\"\n\n[HKEY_CURRENT_USER\\Software\\Else]\n\"A\"=\"x\"\n\n" +
                           "[hkey_current_user\\software\\quentaro\\vorlan screen saver]\n\"B\"=\"2\"\n");
    // A and B are found in both sections of the key, in any case, and not in Software\Else. The
    // later section's B wins, giving "2".
    EXPECT_EQ(Get("A").bytes, "1");
    EXPECT_EQ(Get("B").bytes, "2");
    // A new value joins the end of the key's last section, after its "B".
    ASSERT_EQ(Set("C", REG_SZ, "3"), ERROR_SUCCESS);
    EXPECT_TRUE(
        Text().ends_with("[hkey_current_user\\software\\quentaro\\vorlan screen saver]\n\"B\"=\"2\"\n\"C\"=\"3\"\n"));
}

TEST_F(RegistryFileTest, AFileWithCrLfKeepsCrLfOnEveryLineItRewrites) {
    testing::WriteFile(file(), "REGEDIT4\r\n\r\n"s + kKeyLine + "\r\n\"Old\"=\"1\"\r\n\"Kept\"=\"x\"\r\n\r\n");
    ASSERT_EQ(Set("Old", REG_SZ, "2"), ERROR_SUCCESS);
    ASSERT_EQ(Set("New", REG_SZ, "3"), ERROR_SUCCESS);
    // 100 bytes wrap onto continuation lines, and each of those must end in CR LF too.
    ASSERT_EQ(Set("Long", REG_BINARY, std::string(100, 'b')), ERROR_SUCCESS);
    ASSERT_EQ(Set(writer, "Software\\Other", "Third", REG_DWORD, "\x04\0\0\0"s), ERROR_SUCCESS);
    const std::string text = Text();
    // Every LF in the file must have a CR before it, on old and new lines alike.
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "a bare line feed at " << at << " in\n" << text;
    EXPECT_NE(text.find("\"Old\"=\"2\"\r\n\"Kept\"=\"x\"\r\n"), std::string::npos) << text;
    EXPECT_EQ(Get("New").bytes, "3");
    EXPECT_EQ(Get("Long").bytes, std::string(100, 'b'));
    EXPECT_EQ(Get("Software\\Other", "Third").type, REG_DWORD);
}

// Found by fuzzing: a last line cut after its CR kept the CR and gained a whole
// line end, so the key line no longer read as the key and the value was lost.
// The lone CR ends the line as it stands.
TEST_F(RegistryFileTest, ALastLineCutAfterItsCrStillReadsAsItDidOnceAValueFollows) {
    testing::WriteFile(file(), "REGEDIT4\r\n\r\n"s + kKeyLine + "\r");
    ASSERT_EQ(Set("New", REG_SZ, "1"), ERROR_SUCCESS);
    EXPECT_EQ(Get("New").bytes, "1");
    // The lone CR stays as the key line's end, and the new line after it takes the file's CR LF.
    EXPECT_TRUE(Text().ends_with(kKeyLine + "\r\"New\"=\"1\"\r\n"s)) << Text();
}

// The lines joined, each ended with `lineEnd`.
std::string Lines(std::initializer_list<std::string> lines, const std::string& lineEnd) {
    std::string text;
    for (const std::string& line : lines) text += line + lineEnd;
    return text;
}

// What people write by hand: blanks around "=", blanks before the line, a comment after the value,
// lines ending in a lone CR. Each reads as the value it plainly is; the same value set again leaves
// the file alone, a new one rewrites that line alone, keeping the blanks before it and the comment
// after it, and a new name joins the key's section, in the file's line ends.
TEST_F(RegistryFileTest, HandWrittenValueLinesAreReadAndRewrittenInPlace) {
    const struct {
        std::string line;  // as a person wrote it; "|" stands for a line end
        std::string name;
        uint32_t type;
        std::string bytes;
        std::string rewritten;  // once set to "new"
    } cases[] = {
        {R"("PlaneNum" = " 6")", "PlaneNum", REG_SZ, " 6", R"("PlaneNum"="new")"},
        {"\"PlaneNum\"\t=  \" 6\"  ", "PlaneNum", REG_SZ, " 6", R"("PlaneNum"="new")"},
        {R"("PlaneNum"=" 6" ; six jets)", "PlaneNum", REG_SZ, " 6", R"("PlaneNum"="new" ; six jets)"},
        {R"("PlaneNum"=" 6";six)", "PlaneNum", REG_SZ, " 6", R"("PlaneNum"="new";six)"},
        {R"(  "PlaneNum"=" 6")", "PlaneNum", REG_SZ, " 6", R"(  "PlaneNum"="new")"},
        {"\t \"PlaneNum\" = \" 6\"\t; six", "PlaneNum", REG_SZ, " 6", "\t \"PlaneNum\"=\"new\"\t; six"},
        {R"("Path" = "a;b" ; c)", "Path", REG_SZ, "a;b", R"("Path"="new" ; c)"},
        {R"("a;b" = dword:00000001 ; c)", "a;b", REG_DWORD, "\x01\0\0\0"s, R"("a;b"="new" ; c)"},
        {R"(@ = "unnamed")", "", REG_SZ, "unnamed", R"(@="new")"},
        {R"("Ten" = dword:0000000a ; ten)", "Ten", REG_DWORD, "\x0a\0\0\0"s, R"("Ten"="new" ; ten)"},
        {R"("Bin"=hex:01,02 ; two bytes)", "Bin", REG_BINARY, "\x01\x02", R"("Bin"="new" ; two bytes)"},
        {R"("Bin" = hex:01,\|  02 ; two bytes)", "Bin", REG_BINARY, "\x01\x02", R"("Bin"="new" ; two bytes)"},
        {R"(  "Bin" = hex:01,\|  02)", "Bin", REG_BINARY, "\x01\x02", R"(  "Bin"="new")"},
    };
    // Each hand-written line is tried in a file of LF, of CR LF, and of lone CR ends.
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        for (const auto& c : cases) {
            std::string line = c.line;
            // A "|" inside a case splits it into a value and its continuation line, in the file's
            // line end.
            for (size_t bar = line.find('|'); bar != std::string::npos; bar = line.find('|'))
                line.replace(bar, 1, lineEnd);
            const std::string what = line + " ending in " + (lineEnd == "\r" ? "CR" : lineEnd == "\n" ? "LF" : "CR LF");
            const std::string before = Lines({"REGEDIT4", "", kKeyLine, line, R"("Kept"="x")", ""}, lineEnd);
            testing::WriteFile(file(), before);
            // The value reads as written, whatever the blanks, the comment and the line end.
            const Stored stored = Get(c.name);
            EXPECT_EQ(stored.status, ERROR_SUCCESS) << what;
            EXPECT_EQ(stored.type, c.type) << what;
            EXPECT_EQ(stored.bytes, c.bytes) << what;

            // Setting the same type and bytes again must leave the file byte for byte as it was.
            ASSERT_EQ(Set(c.name, c.type, c.bytes), ERROR_SUCCESS) << what;
            EXPECT_EQ(Text(), before) << what;
            // A new value rewrites the line with no blanks around "=", but it keeps the indent
            // before the line and the comment after it. A continued value becomes one line.
            ASSERT_EQ(Set(c.name, REG_SZ, "new"), ERROR_SUCCESS) << what;
            // A new name is added after "Kept", in the file's line end.
            ASSERT_EQ(Set("Added", REG_SZ, "a"), ERROR_SUCCESS) << what;
            EXPECT_EQ(Text(), Lines({"REGEDIT4", "", kKeyLine, c.rewritten, R"("Kept"="x")", R"("Added"="a")", ""}, lineEnd))
                << what;
        }
    }
}

// A line that names a value but whose data cannot be read gives no value; a value set under that
// name takes that line's place instead of becoming a second line of the name.
TEST_F(RegistryFileTest, ALineThatNamesAValueItCannotReadIsReplacedNotDoubled) {
    const struct {
        std::string line;
        std::string name;
        std::string rewritten;  // the name as the file spells it
    } cases[] = {
        {R"("PlaneNum"=" 6)", "PlaneNum", R"("PlaneNum"="new")"},
        {R"("PlaneNum" = 6)", "PlaneNum", R"("PlaneNum"="new")"},
        {R"("planenum"=dword:123456789)", "PlaneNum", R"("planenum"="new")"},
        {R"(@="a\qb")", "", R"(@="new")"},
    };
    for (const auto& c : cases) {
        testing::WriteFile(file(), Lines({"REGEDIT4", "", kKeyLine, c.line, R"("Kept"="x")", ""}, "\n"));
        EXPECT_EQ(Get(c.name).status, ERROR_FILE_NOT_FOUND) << c.line;
        // The set value takes the unreadable line's place and keeps the file's spelling of the
        // name, "planenum" included.
        ASSERT_EQ(Set(c.name, REG_SZ, "new"), ERROR_SUCCESS) << c.line;
        EXPECT_EQ(Text(), Lines({"REGEDIT4", "", kKeyLine, c.rewritten, R"("Kept"="x")", ""}, "\n")) << c.line;
    }
}

// Lines ending in a lone CR are lines like any other: their keys take new values and new keys
// without a second copy of a section, and what is added ends its lines the same way.
TEST_F(RegistryFileTest, AFileOfCrLineEndsKeepsOneSectionPerKey) {
    const std::string desktop = "[HKEY_CURRENT_USER\\Control Panel\\desktop]";
    testing::WriteFile(file(), Lines({"REGEDIT4", "", kKeyLine, R"("Kept"="x")", "", desktop, R"("Use"="1")"}, "\r"));
    ASSERT_EQ(Set("New", REG_SZ, "n"), ERROR_SUCCESS);
    ASSERT_EQ(Set(writer, "Control Panel\\desktop", "Use", REG_SZ, "0"), ERROR_SUCCESS);
    ASSERT_EQ(Set(writer, "Software\\Other", "Long", REG_BINARY, std::string(40, 'b')), ERROR_SUCCESS);
    // New is added after Kept, Use is rewritten in its own section, and the new key's section
    // comes after a blank line. Its 40 bytes wrap as 21 on the first line and 19 on the next, and
    // every line ends in a lone CR.
    EXPECT_EQ(Text(), Lines({"REGEDIT4", "", kKeyLine, R"("Kept"="x")", R"("New"="n")", "", desktop, R"("Use"="0")", "",
                             "[HKEY_CURRENT_USER\\Software\\Other]",
                             R"("Long"=hex(3):62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,\)",
                             "  62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62,62", ""},
                            "\r"));
    EXPECT_EQ(Get("Software\\Other", "Long").bytes, std::string(40, 'b'));
}

// Found by fuzzing: in a file of CR line ends, a CR that came to stand before a line starting with
// LF made one line end of the two, and the blank line after it was gone.
TEST_F(RegistryFileTest, InAFileOfCrLineEndsACrBeforeAnLfKeepsBothLines) {
    // The file's B line ends in LF, followed by a blank line and a key line that ends in CR.
    const std::string after = "\n\n[HKEY_LOCAL_MACHINE\\Other]\r";
    testing::WriteFile(file(), "REGEDIT4\r\r"s + kKeyLine + "\r\"A\"=\"1\"\r\"B\"=\"2\"" + after);
    ASSERT_EQ(Set("New", REG_SZ, "n"), ERROR_SUCCESS);
    // The new line comes after B's LF and ends in CR LF, since a lone CR there, followed by the
    // blank line's LF, would read as one CR LF end. The blank line then stays a line of its own.
    EXPECT_EQ(Text(), "REGEDIT4\r\r"s + kKeyLine + "\r\"A\"=\"1\"\r\"B\"=\"2\"\n\"New\"=\"n\"\r\n" + after.substr(1));

    HKEY handle = 0;
    ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &handle), ERROR_SUCCESS);
    ASSERT_EQ(writer.RegDeleteValueA(handle, "B"), ERROR_SUCCESS);
    ASSERT_EQ(writer.RegDeleteValueA(handle, "New"), ERROR_SUCCESS);
    writer.RegCloseKey(handle);
    // With B and New gone, A's lone CR would stand before the blank line's LF, so A's line end
    // becomes CR LF and the blank line stays.
    EXPECT_EQ(Text(), "REGEDIT4\r\r"s + kKeyLine + "\r\"A\"=\"1\"\r\n" + after.substr(1));
}

// Found by fuzzing: a comment on a continued line of hex data did not end that line's data, so a
// value cut short at the end of the file took the next value set as its own continuation.
TEST_F(RegistryFileTest, ACommentEndsItsLineOfHexDataBackslashIncluded) {
    // The comment ends the data at 02. The continuation line "03,\" after it reads as no part of
    // Bin, and it is cut off at the end of the file.
    testing::WriteFile(file(), "REGEDIT4\n\n"s + kKeyLine + "\n\"Bin\"=hex:01,\\\n  02 ; two \\\n  03,\\");
    EXPECT_EQ(Get("Bin").bytes, "\x01\x02");
    ASSERT_EQ(Set("New", REG_SZ, "n"), ERROR_SUCCESS);
    // After New is added at the end of the file, Bin is still only 01 02, and New reads as its own
    // value.
    EXPECT_EQ(Get("Bin").bytes, "\x01\x02");
    EXPECT_EQ(Get("New").bytes, "n");
}

// Found by fuzzing: hex data cut short at the end of the file, after a "\", was read as a value
// once a save put a blank line after it.
TEST_F(RegistryFileTest, HexDataCutShortAtTheEndStaysUnreadWhateverASaveAddsAfterIt) {
    testing::WriteFile(file(), "REGEDIT4\n\n"s + kKeyLine + "\n\"Cut\"=hex:01,02\\");
    // Data that ends in a continuation backslash at the end of the file gives no value.
    EXPECT_EQ(Get("Cut").status, ERROR_FILE_NOT_FOUND);
    // A write to another key puts a new section after the cut line.
    ASSERT_EQ(Set(writer, "Software\\Other", "New", REG_SZ, "n"), ERROR_SUCCESS);
    EXPECT_EQ(Get("Cut").status, ERROR_FILE_NOT_FOUND) << Text();
    // A write to its own key puts a value line right after the cut line; neither write makes it
    // readable.
    ASSERT_EQ(Set("Added", REG_SZ, "a"), ERROR_SUCCESS);
    EXPECT_EQ(Get("Cut").status, ERROR_FILE_NOT_FOUND) << Text();
    EXPECT_EQ(Get("Added").bytes, "a");
}

// The registry editor's UTF-16 export is written back in UTF-16, whole; a file in an encoding the
// program cannot read is never written into: a write fails and says why, and the file stays.
TEST_F(RegistryFileTest, AWriteKeepsTheFilesEncodingAndLeavesOneItCannotRead) {
    const std::string text = "Windows Registry Editor Version 5.00\r\n\r\n"s + kKeyLine + "\r\n\"PlaneNum\"=\" 7\"\r\n";
    // Pads each character with a zero byte on the side the byte order asks for; the text is all
    // ASCII, so each character is one UTF-16 unit.
    auto wide = [](const std::string& from, bool bigEndian) {
        std::string to;
        for (char c : from) to += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return to;
    };
    const struct {
        const char* what;
        std::string file;
        bool readable;
    } cases[] = {
        {"UTF-16LE with its mark", "\xff\xfe" + wide(text, false), true},
        {"UTF-16LE cut in a character", "\xff\xfe" + wide(text, false) + "\n", false},
        {"UTF-16BE with its mark", "\xfe\xff" + wide(text, true), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testing::WriteFile(file(), c.file);
        // An unreadable file gives no value, so the bytes come back empty.
        EXPECT_EQ(Get("PlaneNum").bytes, c.readable ? " 7" : "");
        // A single write succeeds only for the file that can be read.
        EXPECT_EQ(Set("New", REG_SZ, "n") == ERROR_SUCCESS, c.readable);
        RegistryFile::Batch batch(writer);
        Set("Batched", REG_SZ, "b");
        const std::optional<WriteFailure> failure = batch.commit();
        if (c.readable) {
            EXPECT_EQ(failure, std::nullopt);
            // The mark stays, and the new lines are added in UTF-16 little-endian with CR LF ends.
            EXPECT_EQ(Text(), "\xff\xfe" + wide(text + "\"New\"=\"n\"\r\n\"Batched\"=\"b\"\r\n", false));
        } else {
            ASSERT_TRUE(failure);
            EXPECT_EQ(failure->reason, "Not in an encoding this program can read");
            // A file that cannot be read stays byte for byte as it was.
            EXPECT_EQ(Text(), c.file);
        }
    }
}

TEST_F(RegistryFileTest, ALinkedFileIsWrittenThroughTheLinkBesideItsTarget) {
    fs::create_directories(dir / "dotfiles");
    const fs::path target = dir / "dotfiles" / "vorlan.reg";
    testing::WriteFile(target, "REGEDIT4\n\n"s + kKeyLine + "\n\"Kept\"=\"x\"\n");
    // The target's own mode, which the write must keep rather than replace with 0600.
    fs::permissions(target, static_cast<fs::perms>(0640), fs::perm_options::replace);
    fs::create_directories(dir / "config");
    const fs::path link = dir / "config" / "registry.reg";
    fs::create_symlink(fs::path("..") / "dotfiles" / "vorlan.reg", link);  // relative, as dotfile managers make them
    RegistryFile linked(link);
    ASSERT_EQ(Set(linked, kKey, "New", REG_SZ, "1"), ERROR_SUCCESS);

    // The link is still a link, so the write went through it to the target.
    EXPECT_TRUE(fs::is_symlink(link)) << "the link was replaced by a plain file";
    EXPECT_TRUE(HasLine(testing::ReadFile(target), "\"New\"=\"1\""));
    EXPECT_TRUE(HasLine(testing::ReadFile(target), "\"Kept\"=\"x\""));
    // The target keeps its mode, and no ".tmp" file is left beside either the link or the target.
    EXPECT_EQ(ModeOf(target), 0640u);
    EXPECT_FALSE(fs::exists(dir / "config" / "registry.reg.tmp"));
    EXPECT_FALSE(fs::exists(dir / "dotfiles" / "vorlan.reg.tmp"));
}

// Whatever stands at the path but a file is never waited on (a FIFO would wait for a writer for
// good) nor replaced: a read fails as for a file that cannot be read, and a write says why.
TEST_F(RegistryFileTest, WhatIsNoRegularFileIsNeitherWaitedOnNorReplaced) {
    // Opening a FIFO for reading can block until a writer comes, so a test that went wrong here
    // could hang.
    const testing::HangGuard guard(60);
    const fs::path fifo = dir / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    fs::create_symlink(fifo, dir / "link.reg");
    fs::create_directories(dir / "folder.reg");
    const fs::path lockedByAFifo = dir / "locked.reg";
    testing::WriteFile(lockedByAFifo, "REGEDIT4\n\n"s + kKeyLine + "\n\"Value\"=\"stored\"\n");
    // The file itself is regular, but a FIFO stands where its lock file goes.
    ASSERT_EQ(::mkfifo(LockPathOf(lockedByAFifo).c_str(), 0600), 0);
    const fs::path device = dir / "device.reg";  // a null device of our own, where the system lets us make one
    // Making a device can fail for lack of privilege; then that case is skipped.
    const bool devices = ::mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    const struct {
        const char* what;
        fs::path path;   // the registry file's
        fs::path thing;  // what stands there, which must stay as it is
        long read;
        fs::path failed;  // the file a failed write names
        const char* reason;
    } cases[] = {
        {"a FIFO", fifo, fifo, ERROR_ACCESS_DENIED, fifo, "Not a regular file"},
        {"a link to a FIFO", dir / "link.reg", fifo, ERROR_ACCESS_DENIED, fifo, "Not a regular file"},
        {"a folder", dir / "folder.reg", dir / "folder.reg", ERROR_ACCESS_DENIED, dir / "folder.reg", "Is a directory"},
        {"a FIFO as its lock file", lockedByAFifo, LockPathOf(lockedByAFifo), ERROR_SUCCESS, LockPathOf(lockedByAFifo),
         "Not a regular file"},
        {"a device", device, device, ERROR_ACCESS_DENIED, device, "Not a regular file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Skipped where the device could not be made.
        if (c.path == device && !devices) continue;
        // The type is recorded first so it can be checked as unchanged afterwards.
        const fs::file_type type = fs::symlink_status(c.thing).type();
        const std::string lockedText = testing::ReadFile(lockedByAFifo);
        RegistryFile registry(c.path);

        HKEY key = 0;
        EXPECT_EQ(registry.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), c.read);
        registry.RegCloseKey(key);
        // A single write fails outright, and the batch then gives the file and the reason.
        EXPECT_NE(Set(registry, kKey, "New", REG_SZ, "1"), ERROR_SUCCESS);
        RegistryFile::Batch batch(registry);
        Set(registry, kKey, "New", REG_SZ, "1");
        const std::optional<WriteFailure> failure = batch.commit();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->file, c.failed);
        EXPECT_EQ(failure->reason, c.reason);

        // Whatever stood at the path is still there and of the same type, the link is still a
        // link, and the locked file's text is unchanged.
        EXPECT_EQ(fs::symlink_status(c.thing).type(), type);
        EXPECT_TRUE(fs::is_symlink(dir / "link.reg"));
        EXPECT_EQ(testing::ReadFile(lockedByAFifo), lockedText);
        EXPECT_FALSE(fs::exists(fs::path(c.path) += ".tmp"));
    }
}

// Another holds the lock past the patience, as a writer that hangs would: a write gives up and
// says so, and nothing is written without the lock; reads go ahead; once the lock is free, writes
// work again. Later calls do not wait for the lock again, so they take no time to speak of.
TEST_F(RegistryFileTest, AWriterGivesUpOnALockHeldElsewhereAndWritesOnceItIsFree) {
    const testing::HangGuard guard(60);
    ASSERT_EQ(Set("Value", REG_SZ, "before"), ERROR_SUCCESS);
    const std::string before = Text();
    RegistryFile program(file());
    // The milliseconds since the start, for the timings printed below; they are shown and not
    // checked.
    auto since = [](std::chrono::steady_clock::time_point start) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
    };

    // Held in an optional so the lock can be let go halfway through the test.
    std::optional<FileLock> elsewhere(std::in_place, LockPathOf(file()), LockMode::Exclusive);
    ASSERT_TRUE(elsewhere->held());
    auto start = std::chrono::steady_clock::now();
    // The first write waits for the lock for a while, then fails.
    EXPECT_NE(Set(program, kKey, "Value", REG_SZ, "blocked"), ERROR_SUCCESS);
    std::cout << "the first write gave up after " << since(start) << " ms\n";
    start = std::chrono::steady_clock::now();
    // Reads do not wait for the lock and see the value from before.
    EXPECT_EQ(ValueThrough(program), "before");
    {
        // The batch fails at once, naming the lock file.
        RegistryFile::Batch batch(program);
        Set(program, kKey, "Value", REG_SZ, "batched");
        const std::optional<WriteFailure> failure = batch.commit();
        ASSERT_TRUE(failure);
        EXPECT_EQ(failure->file, LockPathOf(file()));
        EXPECT_EQ(failure->reason, "Held by another process");
    }
    std::cout << "a read and a batch after it took " << since(start) << " ms\n";
    // Nothing reached the file while the lock was held elsewhere.
    EXPECT_EQ(Text(), before);

    // Letting go of the lock lets the same object write again.
    elsewhere.reset();
    EXPECT_EQ(Set(program, kKey, "Value", REG_SZ, "after"), ERROR_SUCCESS);
    EXPECT_EQ(Get("Value").bytes, "after");
}

TEST_F(RegistryFileTest, ABatchReachesTheFileInOneWriteAtItsCommit) {
    ASSERT_EQ(Set("Kept", REG_SZ, "x"), ERROR_SUCCESS);
    const std::string before = Text();
    {
        RegistryFile::Batch batch(writer);
        ASSERT_EQ(Set("A", REG_SZ, "1"), ERROR_SUCCESS);
        ASSERT_EQ(Set("B", REG_SZ, "2"), ERROR_SUCCESS);
        // Inside the batch, the file is still as it was.
        EXPECT_EQ(Text(), before) << "written before the commit";
        HKEY key = 0;
        ASSERT_EQ(writer.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
        uint32_t size = 0;
        // The object itself already sees the batch's own writes.
        EXPECT_EQ(writer.RegQueryValueExA(key, "B", nullptr, nullptr, &size), ERROR_SUCCESS) << "its own writes";
        writer.RegCloseKey(key);
        EXPECT_EQ(batch.commit(), std::nullopt);
    }
    EXPECT_EQ(Get("A").bytes, "1");
    EXPECT_EQ(Get("B").bytes, "2");
    EXPECT_EQ(Get("Kept").bytes, "x");
    {
        // A batch ended without commit drops its writes.
        RegistryFile::Batch dropped(writer);
        ASSERT_EQ(Set("A", REG_SZ, "never"), ERROR_SUCCESS);
    }
    // "never" did not reach the file, so A keeps the value from the committed batch.
    EXPECT_EQ(Get("A").bytes, "1");
}

TEST_F(RegistryFileTest, ABatchKeepsWhatAnotherWroteWhileItWasOpen) {
    ASSERT_EQ(Set("Ours", REG_SZ, "old"), ERROR_SUCCESS);
    RegistryFile::Batch batch(writer);
    // Held by the batch until commit.
    ASSERT_EQ(Set("Ours", REG_SZ, "new"), ERROR_SUCCESS);
    RegistryFile other(file());
    // Another object writes to the file directly while the batch is still open.
    ASSERT_EQ(Set(other, kKey, "Theirs", REG_SZ, "1"), ERROR_SUCCESS);
    // The commit applies "Ours" to the file as it is now, so the other's "Theirs" is kept.
    EXPECT_EQ(batch.commit(), std::nullopt);
    EXPECT_EQ(Get("Ours").bytes, "new");
    EXPECT_EQ(Get("Theirs").bytes, "1");
}

TEST_F(RegistryFileTest, ABatchThatCannotBeWrittenSaysWhyAndLeavesTheFile) {
    ASSERT_EQ(Set("Kept", REG_SZ, "x"), ERROR_SUCCESS);
    const std::string before = Text();
    const struct {
        const char* what;
        // Each case builds its obstacle in the temporary folder and gives a path that cannot be
        // written.
        std::function<fs::path()> prepare;  // gives the path to write
        const char* reason;
    } cases[] = {
        {"a file where its folder should be",
         [&] {
             testing::WriteFile(dir / "plain", "");
             return dir / "plain" / "registry.reg";
         },
         "Not a directory"},
        {"a folder where the file should be",
         [&] {
             fs::create_directories(dir / "folder.reg");
             return dir / "folder.reg";
         },
         "Is a directory"},
    };
    for (const auto& c : cases) {
        // A separate object on the blocked path; the fixture's own file stays out of it.
        RegistryFile target(c.prepare());
        RegistryFile::Batch batch(target);
        Set(target, kKey, "New", REG_SZ, "1");
        const std::optional<WriteFailure> failure = batch.commit();
        ASSERT_TRUE(failure) << c.what;
        EXPECT_EQ(failure->file, target.path()) << c.what;
        // The reasons are the system's texts for the two errors.
        EXPECT_EQ(failure->reason, c.reason) << c.what;
    }
    // The fixture's file was untouched by either case.
    EXPECT_EQ(Text(), before);
}

TEST_F(RegistryFileTest, KeysOpenedInASnapshotSeeTheFileAsItWasAtItsStart) {
    ASSERT_EQ(Set("Value", REG_SZ, "first"), ERROR_SUCCESS);
    RegistryFile reader(file());
    {
        // For as long as the snapshot lives, keys opened through the reader see the file as it was
        // at its start.
        const RegistryFile::Snapshot snapshot(reader);
        ASSERT_EQ(Set("Value", REG_SZ, "second"), ERROR_SUCCESS);
        // ValueThrough opens its key inside the snapshot, so it sees "first" though the file now
        // holds "second".
        EXPECT_EQ(ValueThrough(reader), "first");
    }
    // Once the snapshot ends, a new open sees the file as it is now.
    EXPECT_EQ(ValueThrough(reader), "second");
}

// Sets a variable for as long as the object lives, or unsets it when the value is null, and puts
// back what was there before. The name is kept as a pointer, so it must outlive the object; string
// literals do.
class EnvironmentOverride {
public:
    EnvironmentOverride(const char* name, const char* value) : name_(name) {
        // The old value is copied, since setenv may invalidate the pointer that getenv gave.
        if (const char* old = std::getenv(name)) old_ = old;
        // A null value unsets the variable, while an empty string sets it to empty.
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~EnvironmentOverride() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }
    EnvironmentOverride(const EnvironmentOverride&) = delete;
    EnvironmentOverride& operator=(const EnvironmentOverride&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// Without HOME the home folder is the user's in the user database, never the folder the program
// runs in; a relative XDG_CONFIG_HOME or HOME is as good as none.
TEST(RegistryFileDefaultPath, ComesFromTheEnvironmentElseTheUserDatabase) {
    // The expected fallback folder for the cases without a usable HOME.
    const passwd* user = ::getpwuid(::getuid());
    ASSERT_TRUE(user && user->pw_dir) << "this user is not in the user database";
    const std::string database = std::string(user->pw_dir) + "/.config/vorlan/registry.reg";
    const struct {
        const char* registry;
        const char* config;
        const char* home;
        std::string expected;
    } cases[] = {
        {"/tmp/mine.reg", "/xdg", "/home/u", "/tmp/mine.reg"},
        {"", "/xdg", "/home/u", "/xdg/vorlan/registry.reg"},
        {nullptr, "/xdg", "/home/u", "/xdg/vorlan/registry.reg"},
        {nullptr, "", "/home/u", "/home/u/.config/vorlan/registry.reg"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/vorlan/registry.reg"},
        {nullptr, nullptr, nullptr, database},
        {nullptr, "", "", database},
        // A relative folder counts as unset: it would be below wherever the program started.
        {nullptr, "rel", "/home/u", "/home/u/.config/vorlan/registry.reg"},
        {nullptr, "./xdg", "/home/u", "/home/u/.config/vorlan/registry.reg"},
        {nullptr, "~/.config", "/home/u", "/home/u/.config/vorlan/registry.reg"},
        {nullptr, nullptr, "rel", database},
        {nullptr, "rel", "home/u", database},
    };
    for (const auto& c : cases) {
        // The three overrides live for one loop pass only, so each case starts from the
        // environment as it was.
        const EnvironmentOverride registry("VORLAN_REGISTRY", c.registry);
        const EnvironmentOverride config("XDG_CONFIG_HOME", c.config);
        const EnvironmentOverride home("HOME", c.home);
        EXPECT_EQ(RegistryFile::DefaultPath(), fs::path(c.expected)) << c.expected;
    }
}

// A relative folder leaves the process's environment, for every library in it; the others stay.
TEST(ForgetRelativeFolders, TakesOutOfTheEnvironmentOnlyTheFoldersThatAreRelative) {
    const struct {
        const char* name;
        const char* value;
        bool kept;
    } cases[] = {
        {"HOME", "/home/u", true},          {"XDG_CONFIG_HOME", "rel", false},
        {"XDG_DATA_HOME", "./data", false}, {"XDG_CACHE_HOME", "/var/cache/u", true},
        {"XDG_RUNTIME_DIR", "~/run", false}, {"XDG_STATE_HOME", "", true},
    };
    // Held by pointer because EnvironmentOverride can be neither copied nor moved. All of them put
    // the environment back when the test ends.
    std::vector<std::unique_ptr<EnvironmentOverride>> overrides;
    for (const auto& c : cases) overrides.push_back(std::make_unique<EnvironmentOverride>(c.name, c.value));
    // Values starting with "./" or "~" count as relative and are removed; an empty value stays
    // set.
    ForgetRelativeFolders();
    for (const auto& c : cases) {
        const char* now = std::getenv(c.name);
        EXPECT_EQ(now != nullptr, c.kept) << c.name;
        // A kept variable must keep its exact value.
        if (c.kept && now) {
            EXPECT_STREQ(now, c.value) << c.name;
        }
    }
}

// A user without a home folder has no file: it holds nothing, every write fails and says why, and
// nothing is made in the folder the program runs in.
TEST(RegistryFileDefaultPath, WithoutAHomeFolderNothingIsReadOrWritten) {
    const testing::TempDir folder;
    const fs::path was = fs::current_path();
    // The temporary folder becomes the current folder, so anything made at a relative path would
    // land in it.
    fs::current_path(folder.path());
    // An empty path stands for no file at all.
    RegistryFile registry{fs::path()};
    HKEY key = 0;
    EXPECT_EQ(registry.RegOpenKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_FILE_NOT_FOUND);
    // Reading finds nothing, and creating is refused.
    EXPECT_EQ(registry.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_ACCESS_DENIED);
    RegistryFile::Batch batch(registry);
    registry.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key);
    registry.RegSetValueExA(key, "PlaneNum", REG_SZ, Bytes(" 5"), 2);
    const std::optional<WriteFailure> failure = batch.commit();
    // The old current folder is restored before the asserts, so a failed assert cannot leave the
    // process in a folder that is about to be deleted.
    fs::current_path(was);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->reason, "No home folder to keep it in");
    // Nothing was made in the current folder.
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

}  // namespace
}  // namespace vorlan
