// The registry file's text: REGEDIT4, as the registry editor exports HKEY_CURRENT_USER, or its
// export in UTF-16 ("Windows Registry Editor Version 5.00").
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/regedit_encoding.h"

namespace vorlan {

// A value's exact bytes and its registry type (REG_SZ, REG_DWORD, ...).
struct RegistryValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;

    bool operator==(const RegistryValue&) const = default;
};

// The file as a list of entries, each one or more lines kept byte for byte. Key lines and value
// lines are understood; anything else is carried along untouched. Only changed values are rendered.
//
// Entries point into the file's text instead of copying it, a run of lines not understood is one
// entry, and a value's data is read only when asked for: the document costs the file's text and a
// few words for each key and value line in it, whatever else the file is full of. Keys and values
// are found through indexes, so that reading one costs little however big the file is.
class RegeditDocument {
public:
    // Key paths and value names match in any ASCII case; this is the case they are compared in.
    static std::string LowerCase(std::string_view text);
    // A key path below HKEY_CURRENT_USER, without trailing backslashes; nothing when it cannot name a key.
    static std::optional<std::string> KeyPathOf(std::string_view subKey);
    // The file's line cannot hold a name with a line break.
    static bool CanStoreName(std::string_view name);
    // The text's lines, each with its line end: LF, CR LF or a lone CR, in any mix.
    static std::vector<std::string_view> LinesOf(std::string_view text);

    // A missing or empty file starts with the header.
    explicit RegeditDocument(std::string_view file = {});

    // The file, in the encoding it came in.
    std::string text() const;
    // A file in an encoding this cannot read holds nothing for it, and must never be written.
    bool readable() const { return encoding_ != RegeditEncoding::Unknown; }

    // Parents exist as long as some key lies below them.
    bool hasKey(std::string_view path) const;
    // A key may be spread over several sections; a name given twice counts as the last one.
    std::optional<RegistryValue> valueOf(std::string_view path, std::string_view name) const;
    std::map<std::string, RegistryValue> valuesOf(std::string_view path) const;  // by lower-cased name

    void addKey(std::string_view path);
    // A known value is rewritten where it stands, with the blanks before it and the comment after
    // it (a line that names it but cannot be read counts as known), and left as it is when it
    // already holds this value; a new one goes to the end of its key's section.
    void set(std::string_view path, std::string_view name, const RegistryValue& value);
    bool remove(std::string_view path, std::string_view name);

private:
    enum class Kind : uint8_t {
        Blank,       // a run of blank lines
        Other,       // a run of lines not understood, ending in one that is not blank
        Key,         // a key line of HKEY_CURRENT_USER
        ForeignKey,  // a section this file does not serve (another root, a deletion); its values are ignored
        Value,       // a value line, with the continuation lines of hex data
        Unread,      // a line naming a value whose data is not understood: no value, but one set takes its place
    };
    // The bytes text_[begin, end), line ends included.
    struct Entry {
        size_t begin = 0;
        size_t end = 0;
        Kind kind = Kind::Other;
    };
    // A key line's path, where it stands in text_, and which section it starts.
    struct KeyRef {
        size_t begin = 0;
        size_t end = 0;
        size_t section = 0;
    };
    // A value (or unread) line of a key, by a hash of the key's path and the value's name.
    struct NameRef {
        uint64_t hash = 0;
        size_t entry = 0;
        auto operator<=>(const NameRef&) const = default;
    };

    // A line (or lines) made for the file, before it takes its place.
    struct Line {
        std::string text;
        Kind kind = Kind::Other;
    };
    // An entry as read from the file, with the name of its value or the path of its key.
    struct Read {
        Entry entry;
        std::optional<std::string> name;
        std::optional<std::string_view> path;
    };

    static bool StartsSection(Kind kind);
    std::string_view raw(const Entry& entry) const;
    std::string_view raw(size_t index) const { return raw(entries_[index]); }
    std::string_view keyPath(const KeyRef& key) const;
    KeyRef keyRef(std::string_view path, size_t section) const;
    bool inKeyOrder(const KeyRef& a, const KeyRef& b) const;
    Entry render(std::string_view text, Kind kind);
    void makeRoom(size_t bytes);
    size_t separationRoom(std::string_view left, std::string_view right) const;
    void rewrite(size_t index, const RegistryValue& value);
    void appendSection(std::string_view path, std::optional<std::string> value);

    Read readEntry(size_t begin) const;
    void push(const Read& read);
    std::optional<size_t> sectionOf(size_t index) const;
    std::optional<std::string_view> pathOfSection(std::optional<size_t> section) const;
    using KeyIterator = std::vector<KeyRef>::const_iterator;
    std::pair<KeyIterator, KeyIterator> keyRange(std::string_view path) const;
    template <typename Visit>
    void forEachNamed(std::string_view path, std::string_view name, Kind kind, Visit visit) const;
    std::optional<size_t> lastNamed(std::string_view path, std::string_view name, Kind kind) const;
    size_t sectionEnd(size_t section) const;
    void separate(size_t index);
    void extend(size_t index, std::string_view more);
    void insert(size_t index, const std::vector<Line>& lines);
    void erase(const std::vector<size_t>& indexes);

    RegeditEncoding encoding_ = RegeditEncoding::SingleByte;
    std::string text_;  // the file's text as read, then every line rendered since: entries point into it
    std::string lineEnd_ = "\n";  // what the file's lines mostly end with, for the lines added
    std::deque<Entry> entries_;  // grows without moving what it holds: the file may have millions
    std::vector<size_t> sections_;  // where each key line stands in entries_, in file order
    std::vector<KeyRef> keys_;      // the keys of HKEY_CURRENT_USER, by path in any case, then in file order
    std::vector<NameRef> names_;    // the values (and unread lines) of those keys, by hash, then in file order
};

}  // namespace vorlan
