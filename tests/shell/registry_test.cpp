/*
 * Tests the Registry layer over a RegistryFile in a temporary folder. Missing keys, values and
 * roots give the caller's fallback, stored values are read back by their type and bytes,
 * SetRegValue creates nested keys and writes text without a terminator, and RegValue turns numbers
 * into text.
 */
#include <gtest/gtest.h>

#include "shell/registry.h"
#include "support/temp_dir.h"

namespace vorlan {
namespace {

constexpr char kKey[] = "Software\\Quentaro\\Vorlan Screen Saver";

class RegistryLayer : public ::testing::Test {
protected:
    // Stores a value as another program would, with any type and bytes.
    void Plant(const std::string& name, uint32_t type, const std::string& bytes) {
        // Writes through the raw RegistryFile calls instead of Registry, so values of any type and
        // byte content can be planted.
        HKEY key = 0;
        ASSERT_EQ(file.RegCreateKeyA(HKEY_CURRENT_USER, kKey, &key), ERROR_SUCCESS);
        file.RegSetValueExA(key, name, type, reinterpret_cast<const uint8_t*>(bytes.data()),
                            static_cast<uint32_t>(bytes.size()));
        file.RegCloseKey(key);
    }
    RegValue Get(const std::string& name, const std::string& fallback = "default") {
        return registry.GetRegValue(HKEY_CURRENT_USER, kKey, name, fallback);
    }

    testing::TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};
};

TEST_F(RegistryLayer, AKeyThatIsMissingOrCannotBeOpenedGivesTheDefault) {
    EXPECT_EQ(Get("PlaneNum"), RegValue::Text("default"));
    registry.SetRegValue(HKEY_CURRENT_USER, kKey, "Other", "x");
    EXPECT_EQ(Get("PlaneNum"), RegValue::Text("default"));
    // A different root, where the key was never created, also gives the fallback.
    EXPECT_EQ(registry.GetRegValue(0x80000002u, kKey, "Other", "fallback"), RegValue::Text("fallback"));
    EXPECT_EQ(registry.GetRegValue(HKEY_CURRENT_USER, "Software\\Nobody", "Other", "d"), RegValue::Text("d"));
}

// Text stops at its first zero byte, four-byte DWORD and binary values read as signed numbers, and
// binary of other lengths and multi-string values give the fallback.
TEST_F(RegistryLayer, ValuesReadBackByTheirStoredTypeAndBytes) {
    const struct {
        const char* name;
        uint32_t type;
        std::string bytes;
        RegValue expected;
    } cases[] = {
        {"plain", REG_SZ, "Planes.Wav", RegValue::Text("Planes.Wav")},
        {"terminated", REG_SZ, std::string("text\0", 5), RegValue::Text("text")},
        {"zero inside", REG_SZ, std::string("ab\0cd", 5), RegValue::Text("ab")},
        {"empty", REG_SZ, "", RegValue::Text("")},
        {"dword one", REG_DWORD, std::string("\x01\0\0\0", 4), RegValue::Number(1)},
        {"dword negative", REG_DWORD, std::string("\xff\xff\xff\xff", 4), RegValue::Number(-1)},
        {"binary of four", REG_BINARY, std::string("\x02\0\0\0", 4), RegValue::Number(2)},
        {"binary of eight", REG_BINARY, std::string(8, '\x07'), RegValue::Text("default")},
        {"binary of two", REG_BINARY, std::string(2, '\x07'), RegValue::Text("default")},
        {"multi string", REG_MULTI_SZ, std::string("a\0b\0\0", 5), RegValue::Text("default")},
    };
    // Every value is planted before any is read, so each read also shows that later writes left it
    // intact.
    for (const auto& c : cases) Plant(c.name, c.type, c.bytes);
    for (const auto& c : cases) EXPECT_EQ(Get(c.name), c.expected) << c.name;
}

TEST_F(RegistryLayer, SetRegValueCreatesTheWholePathAndStoresNoTerminator) {
    const std::string deep = "Software\\A\\B\\C";
    registry.SetRegValue(HKEY_CURRENT_USER, deep, "Name", " 25");
    EXPECT_EQ(registry.GetRegValue(HKEY_CURRENT_USER, deep, "Name", "d"), RegValue::Text(" 25"));

    HKEY key = 0;
    ASSERT_EQ(file.RegOpenKeyA(HKEY_CURRENT_USER, deep, &key), ERROR_SUCCESS);
    uint32_t type = 0, size = 0;
    ASSERT_EQ(file.RegQueryValueExA(key, "Name", &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    // Three bytes for " 25": the text is stored with no trailing zero.
    EXPECT_EQ(size, 3u);
    file.RegCloseKey(key);

    registry.SetRegValue(HKEY_CURRENT_USER, deep, "Name", "");
    EXPECT_EQ(registry.GetRegValue(HKEY_CURRENT_USER, deep, "Name", "d"), RegValue::Text(""));
}

TEST(RegValueText, ANumberReadsAsItsDigitsAndEmptyAsNothing) {
    EXPECT_EQ(RegValue::Number(1).text(), "1");
    EXPECT_EQ(RegValue::Number(-12).text(), "-12");
    EXPECT_EQ(RegValue().text(), "");
    // TrimNull cuts at the first zero byte and leaves text without one unchanged.
    EXPECT_EQ(Registry::TrimNull(std::string("a\0b", 3)), "a");
    EXPECT_EQ(Registry::TrimNull("abc"), "abc");
}

}  // namespace
}  // namespace vorlan
