// The registry file's text: REGEDIT4, as the registry editor exports HKEY_CURRENT_USER.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlan {

// A value's exact bytes and its registry type (REG_SZ, REG_DWORD, ...).
struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// The file as a list of entries, each one or more lines kept byte for byte. Key lines and value
// lines are understood; anything else is carried along untouched. Only changed values are rendered.
class RegeditDocument {
public:
    // Key paths and value names match in any ASCII case; this is the case they are compared in.
    static std::string LowerCase(std::string_view text);
    // A key path below HKEY_CURRENT_USER, without trailing backslashes; nothing when it cannot name a key.
    static std::optional<std::string> KeyPathOf(std::string_view subKey);
    // The file's line cannot hold a name with a line break.
    static bool CanStoreName(std::string_view name);

    // A missing or empty file starts with the header.
    explicit RegeditDocument(std::string_view text = {});

    std::string text() const;

    // Parents exist as long as some key lies below them.
    bool hasKey(std::string_view path) const;
    // A key may be spread over several sections; a name given twice counts as the last one.
    std::map<std::string, RegistryValue> valuesOf(std::string_view path) const;  // by lower-cased name

    void addKey(std::string_view path);
    // A known value is rewritten where it stands; a new one goes to the end of its key's section.
    void set(std::string_view path, std::string_view name, const RegistryValue& value);
    bool remove(std::string_view path, std::string_view name);

private:
    // ForeignKey: a section this file does not serve (another root, a deletion); its values are ignored.
    enum class Kind { Other, Key, ForeignKey, Value };
    struct Entry {
        std::string raw;  // the bytes in the file, line ends included
        Kind kind = Kind::Other;
        std::string key;   // a key line's path, lower-cased
        std::string name;  // a value's name as written
        RegistryValue value;
    };

    static bool StartsSection(const Entry& entry);
    static Entry Other(std::string raw);
    Entry ValueEntry(std::string name, const RegistryValue& value) const;
    static Entry ParseEntry(const std::vector<std::string_view>& lines, size_t& next);
    static Entry ParseKey(std::string_view line);
    static std::optional<Entry> ParseValue(const std::vector<std::string_view>& lines, size_t& next);

    template <typename Visit>
    void forEachInKey(std::string_view path, Visit visit) const;
    std::vector<size_t> valuesIn(std::string_view path, std::optional<std::string_view> name = std::nullopt) const;
    bool hasSection(std::string_view path) const;
    size_t sectionEnd(std::string_view path) const;
    void append(Entry entry);
    void insert(size_t index, Entry entry);

    std::vector<Entry> entries_;
    std::vector<size_t> sections_;  // where each key line stands in entries_, in order: keys are found fast
    std::string lineEnd_ = "\n";  // what the file's lines end with
};

}  // namespace vorlan
