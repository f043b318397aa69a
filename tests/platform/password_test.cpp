/*
 * Tests ScreenSaverPassword and the hash helpers against a registry file in a temporary folder.
 * The tests cover storing and checking passwords, what lands in the file, turning the password
 * off, values others may have written, and files that cannot be read. Put writes raw typed values
 * through the fixture's RegistryFile to stand for other writers, while Value reads back through a
 * separate RegistryFile and FileText reads the file's bytes. Several tests run their cases in
 * order on one fixture, so each store replaces the one before.
 */
#include "platform/password.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/temp_dir.h"

namespace vorlan {
namespace {

using namespace std::string_literals;

const uint8_t* Bytes(const std::string& text) { return reinterpret_cast<const uint8_t*>(text.data()); }

bool HasLine(const std::string& text, const std::string& line) {
    // Prefixing a line end lets the first line match too; the match needs a line end after, so
    // HasLine("a\nb\n", "b") finds "\nb\n".
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

class PasswordTest : public ::testing::Test {
protected:
    // The value as a fresh reader of the file sees it, or nothing when it is missing.
    std::optional<std::string> Value(const std::string& name) {
        RegistryFile reader(path);
        HKEY key = 0;
        if (reader.RegOpenKeyA(HKEY_CURRENT_USER, kPasswordKey, &key) != ERROR_SUCCESS) return std::nullopt;
        uint32_t type = 0;
        uint32_t size = 0;
        std::optional<std::string> value;
        // The first query with a null buffer asks only for the size; the second fills a buffer of
        // that size.
        if (reader.RegQueryValueExA(key, name, &type, nullptr, &size) == ERROR_SUCCESS) {
            std::string bytes(size, '\0');
            reader.RegQueryValueExA(key, name, &type, reinterpret_cast<uint8_t*>(bytes.data()), &size);
            EXPECT_EQ(type, REG_SZ) << name;
            value = bytes;
        }
        reader.RegCloseKey(key);
        return value;
    }

    void Put(const std::string& name, uint32_t type, const std::string& bytes) {
        HKEY key = 0;
        // Creates the key if it is missing, so Put works on a fresh file.
        ASSERT_EQ(file.RegCreateKeyA(HKEY_CURRENT_USER, kPasswordKey, &key), ERROR_SUCCESS);
        ASSERT_EQ(file.RegSetValueExA(key, name, type, Bytes(bytes), static_cast<uint32_t>(bytes.size())),
                  ERROR_SUCCESS);
        file.RegCloseKey(key);
    }

    std::string FileText() const { return testing::ReadFile(path); }

    testing::TempDir dir;
    std::filesystem::path path = dir / "registry.reg";
    RegistryFile file{path};
    ScreenSaverPassword password{file};
};

TEST_F(PasswordTest, ChecksAgainstTheStoredPassword) {
    const std::string grusse = "Gr\xC3\xBC\xC3\x9F" "e";  // "Grüße" in UTF-8
    const std::string tokyo = "\xE6\x9D\xB1\xE4\xBA\xAC \xF0\x9F\x94\x91";
    // 301 bytes still store and check, while the 600-byte text below is refused.
    const std::string longOne(300, 'x');
    const struct {
        std::string stored;
        std::string tried;
        bool right;
    } cases[] = {
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "secre", false},
        {"secret", "secret ", false},
        {"secret", "", false},
        {"", "", false},  // no password: nothing is right, the empty one neither
        {"", "secret", false},
        {grusse, grusse, true},
        {grusse, "Grusse", false},
        {grusse, "Gru\xCC\x88\xC3\x9F" "e", false},  // the same word decomposed is other bytes
        {tokyo, tokyo, true},
        {longOne + "y", longOne + "y", true},
        {longOne + "y", longOne + "z", false},
        {longOne + "y", longOne, false},
    };
    // Each store replaces the one before, so an empty stored password also clears the previous
    // case's hash.
    for (const auto& c : cases) {
        ASSERT_EQ(password.store(c.stored), std::nullopt) << c.stored;
        EXPECT_EQ(password.hasPassword(), !c.stored.empty()) << c.stored;
        EXPECT_EQ(password.check(c.tried), c.right) << '"' << c.stored << "\" tried \"" << c.tried << '"';
    }
}

TEST_F(PasswordTest, KeepsOnlyASaltedHashInTheFile) {
    // Each ends in "-Zq", so finding that text anywhere in the file would mean part of a password
    // was kept in plain form.
    const std::string passwords[] = {"hunter2-Zq", "Gr\xC3\xBC\xC3\x9F" "e-Zq", std::string(200, 'q') + "-Zq"};
    for (const std::string& text : passwords) {
        ASSERT_EQ(password.store(text), std::nullopt);
        const std::optional<std::string> hash = Value(kPasswordHashValue);
        ASSERT_TRUE(hash);
        // The stored hash must begin with "$y$".
        EXPECT_EQ(hash->rfind("$y$", 0), 0u) << *hash;
        EXPECT_EQ(Value(kUsePasswordValue), "1");
        const std::string bytes = FileText();
        EXPECT_TRUE(HasLine(bytes, "\"ScreenSave_Data\"=\"" + *hash + "\"")) << bytes;
        EXPECT_TRUE(HasLine(bytes, "\"ScreenSaveUsePassword\"=\"1\"")) << bytes;
        EXPECT_EQ(bytes.find("-Zq"), std::string::npos) << bytes;
    }

    // Salted: the same password twice gives two different hashes, both right.
    ASSERT_EQ(password.store("hunter2-Zq"), std::nullopt);
    const std::optional<std::string> first = Value(kPasswordHashValue);
    // A second hash of the same text must differ from the first and still check as right.
    ASSERT_EQ(password.store("hunter2-Zq"), std::nullopt);
    EXPECT_NE(Value(kPasswordHashValue), first);
    EXPECT_TRUE(password.check("hunter2-Zq"));
}

TEST_F(PasswordTest, AnEmptyPasswordRemovesTheHashAndSwitchesThePasswordOff) {
    // An unrelated value under the same key must survive the hash's removal.
    Put("Wallpaper", REG_SZ, "clouds.bmp");
    ASSERT_EQ(password.store("secret"), std::nullopt);
    ASSERT_EQ(password.store(""), std::nullopt);
    EXPECT_EQ(Value(kPasswordHashValue), std::nullopt);
    EXPECT_EQ(Value(kUsePasswordValue), "0");
    EXPECT_EQ(Value("Wallpaper"), "clouds.bmp");
    EXPECT_FALSE(password.hasPassword());
    EXPECT_EQ(FileText().find("ScreenSave_Data"), std::string::npos);
}

TEST_F(PasswordTest, AnEmptyPasswordOnAFreshFileWritesTheSwitchOnly) {
    ASSERT_EQ(password.store(""), std::nullopt);
    EXPECT_EQ(Value(kPasswordHashValue), std::nullopt);
    EXPECT_EQ(Value(kUsePasswordValue), "0");
}

TEST_F(PasswordTest, APasswordThatCannotBeHashedChangesNothing) {
    ASSERT_EQ(password.store("secret"), std::nullopt);
    const std::string before = FileText();
    // The s suffix keeps the zero byte inside "ab\0cd"; each text must be refused, leave the file
    // byte for byte as before, and not check as right.
    for (const std::string& text : {std::string(600, 'x'), "ab\0cd"s}) {
        EXPECT_NE(password.store(text), std::nullopt) << text.size();
        EXPECT_EQ(FileText(), before);
        EXPECT_FALSE(password.check(text)) << text.size();
    }
    EXPECT_TRUE(password.check("secret"));
}

TEST_F(PasswordTest, ReadsWhatOthersMayHaveStored) {
    const std::optional<std::string> hash = HashPassword("secret");
    ASSERT_TRUE(hash);
    const struct {
        uint32_t type;
        std::string bytes;
        bool has;
        bool secretIsRight;
    } cases[] = {
        {REG_SZ, *hash + '\0', true, true},      // with a terminating zero
        {REG_SZ, "", false, false},              // empty: no password
        {REG_SZ, "not a hash", true, false},     // asks, and nothing is right
        {REG_BINARY, "\x01\x02\x03", true, false},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same value, so no case leans on the one before.
        Put(kPasswordHashValue, c.type, c.bytes);
        EXPECT_EQ(password.hasPassword(), c.has) << c.bytes;
        EXPECT_EQ(password.check("secret"), c.secretIsRight) << c.bytes;
        EXPECT_FALSE(password.check("other")) << c.bytes;
        EXPECT_FALSE(password.check("")) << c.bytes;
    }
}

// A registry file that cannot be read holds no hash that any text could match.
TEST_F(PasswordTest, AnUnreadableFileMatchesNoText) {
    ASSERT_EQ(password.store("secret"), std::nullopt);
    std::filesystem::remove(path);
    // A folder at the file's path makes every read of the registry fail.
    std::filesystem::create_directory(path);
    for (const std::string& text : {"secret"s, ""s, "*"s})
        EXPECT_FALSE(password.check(text)) << '"' << text << '"';
}

TEST(PasswordHash, MatchesOnlyItsOwnPassword) {
    const std::optional<std::string> hash = HashPassword("secret");
    ASSERT_TRUE(hash);
    EXPECT_TRUE(MatchesHash("secret", *hash));
    // Neither an empty hash, "*0", nor a hash cut short by one character matches.
    EXPECT_FALSE(MatchesHash("secret", ""));
    EXPECT_FALSE(MatchesHash("secret", "*0"));
    EXPECT_FALSE(MatchesHash("secret", hash->substr(0, hash->size() - 1)));
}

}  // namespace
}  // namespace vorlan
