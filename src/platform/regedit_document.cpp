#include "platform/regedit_document.h"

#include <algorithm>
#include <utility>

#include "platform/registry_file.h"  // the type codes

namespace vorlan {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr char kHexDigits[] = "0123456789abcdef";
// Hex data is wrapped so that no line grows much past this, as the registry editor does.
constexpr size_t kHexLineWidth = 76;

// ---- Text

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), text.begin(),
                      [](char a, char b) { return LowerAscii(a) == LowerAscii(b); });
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimLeft(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return text;
}

std::string_view TrimRight(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view Trim(std::string_view text) { return TrimLeft(TrimRight(text)); }

bool HoldsLineBreakOrZero(std::string_view text) {
    return text.find_first_of(std::string_view("\0\r\n", 3)) != std::string_view::npos;
}

// A line of the file without its line end (a CR before the LF counts as part of the end).
std::string_view Content(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

bool IsBlankLine(std::string_view line) { return Trim(Content(line)).empty(); }

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = std::min(text.find('\n'), text.size() - 1) + 1;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
    return lines;
}

// ---- Quoted text: only the backslash and the quote are escaped.

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

// Reads the quoted text at the start of `line` and moves `line` past it.
std::optional<std::string> Unquote(std::string_view& line) {
    if (line.empty() || line.front() != '"') return std::nullopt;
    std::string text;
    for (size_t i = 1; i < line.size(); ++i) {
        char c = line[i];
        if (c == '"') {
            line.remove_prefix(i + 1);
            return text;
        }
        if (c == '\\') {
            if (i + 1 == line.size() || (line[i + 1] != '\\' && line[i + 1] != '"')) return std::nullopt;
            c = line[++i];
        }
        text += c;
    }
    return std::nullopt;
}

// ---- Hex numbers and byte lists

int HexDigit(char c) {
    const char* digit = std::char_traits<char>::find(kHexDigits, 16, LowerAscii(c));
    return digit ? static_cast<int>(digit - kHexDigits) : -1;
}

// One to eight hex digits.
std::optional<uint32_t> ParseHexNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 8) return std::nullopt;
    uint32_t number = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        number = number << 4 | static_cast<uint32_t>(digit);
    }
    return number;
}

std::string HexNumber(uint32_t number, size_t minDigits) {
    std::string digits;
    do {
        digits.insert(digits.begin(), kHexDigits[number & 15]);
        number >>= 4;
    } while (number != 0 || digits.size() < minDigits);
    return digits;
}

// "41,00,ff", blanks allowed around each byte; an empty list is no bytes.
std::optional<std::vector<uint8_t>> ParseHexBytes(std::string_view list) {
    std::vector<uint8_t> bytes;
    if (Trim(list).empty()) return bytes;
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view token = Trim(list.substr(0, comma));
        const auto byte = token.size() <= 2 ? ParseHexNumber(token) : std::nullopt;
        if (!byte) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(*byte));
        if (comma == std::string_view::npos) return bytes;
        list.remove_prefix(comma + 1);
    }
}

// `start` followed by the bytes, wrapped onto continuation lines ending in "\".
std::string HexLines(std::string start, const std::vector<uint8_t>& bytes, std::string_view lineEnd) {
    std::string lines = std::move(start);
    size_t lineStart = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        lines += kHexDigits[bytes[i] >> 4];
        lines += kHexDigits[bytes[i] & 15];
        if (i + 1 == bytes.size()) break;
        lines += ',';
        if (lines.size() - lineStart > kHexLineWidth) {
            lines += '\\';
            lines += lineEnd;
            lineStart = lines.size();
            lines += "  ";
        }
    }
    return lines + std::string(lineEnd);
}

// ---- Keys and names

std::optional<std::string> KeyPath(std::string_view subKey) {
    while (!subKey.empty() && subKey.back() == '\\') subKey.remove_suffix(1);
    if (subKey.starts_with('\\') || subKey.find("\\\\") != std::string_view::npos) return std::nullopt;
    if (HoldsLineBreakOrZero(subKey)) return std::nullopt;
    return std::string(subKey);
}

std::string KeyLine(std::string_view path, std::string_view lineEnd) {
    return "[" + std::string(kRoot) + (path.empty() ? "" : "\\") + std::string(path) + "]" + std::string(lineEnd);
}

// Lies at `key` or below it.
bool IsWithin(std::string_view path, std::string_view key) {
    return key.empty() || path == key || (path.starts_with(key) && path[key.size()] == '\\');
}

std::string NameField(std::string_view name) { return name.empty() ? "@" : Quote(name); }

// ---- Values

uint32_t LittleEndian(const std::vector<uint8_t>& bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

std::string Render(std::string_view name, const RegistryValue& value, std::string_view lineEnd) {
    const std::string start = NameField(name) + '=';
    const std::string_view text(reinterpret_cast<const char*>(value.data.data()), value.data.size());
    if (value.type == REG_SZ && !HoldsLineBreakOrZero(text)) return start + Quote(text) + std::string(lineEnd);
    if (value.type == REG_DWORD && value.data.size() == 4)
        return start + "dword:" + HexNumber(LittleEndian(value.data), 8) + std::string(lineEnd);
    return HexLines(start + "hex(" + HexNumber(value.type, 1) + "):", value.data, lineEnd);
}

// The line end of the file's first line: a file written with CR LF keeps them on the lines rewritten.
std::string LineEndOf(const std::vector<std::string_view>& lines) {
    return !lines.empty() && lines.front().ends_with("\r\n") ? "\r\n" : "\n";
}

std::optional<RegistryValue> ParseData(std::string_view data) {
    if (data.starts_with('"')) {
        std::optional<std::string> text = Unquote(data);
        if (!text || !Trim(data).empty()) return std::nullopt;
        return RegistryValue{REG_SZ, std::vector<uint8_t>(text->begin(), text->end())};
    }
    if (StartsWithNoCase(data, "dword:")) {
        const std::optional<uint32_t> number = ParseHexNumber(Trim(data.substr(6)));
        if (!number) return std::nullopt;
        return RegistryValue{REG_DWORD,
                             {static_cast<uint8_t>(*number), static_cast<uint8_t>(*number >> 8),
                              static_cast<uint8_t>(*number >> 16), static_cast<uint8_t>(*number >> 24)}};
    }
    std::optional<uint32_t> type;
    if (StartsWithNoCase(data, "hex:")) {
        type = REG_BINARY;
        data.remove_prefix(4);
    } else if (StartsWithNoCase(data, "hex(")) {
        const size_t close = data.find("):");
        if (close != std::string_view::npos) {
            type = ParseHexNumber(data.substr(4, close - 4));
            data.remove_prefix(close + 2);
        }
    }
    if (!type) return std::nullopt;
    std::optional<std::vector<uint8_t>> bytes = ParseHexBytes(data);
    if (!bytes) return std::nullopt;
    return RegistryValue{*type, std::move(*bytes)};
}

}  // namespace

std::string RegeditDocument::LowerCase(std::string_view text) { return Lower(text); }

std::optional<std::string> RegeditDocument::KeyPathOf(std::string_view subKey) { return KeyPath(subKey); }

bool RegeditDocument::CanStoreName(std::string_view name) { return !HoldsLineBreakOrZero(name); }

RegeditDocument::RegeditDocument(std::string_view text) {
    const std::vector<std::string_view> lines = SplitLines(text);
    lineEnd_ = LineEndOf(lines);
    entries_.reserve(lines.size());
    for (size_t next = 0; next < lines.size();) {
        entries_.push_back(ParseEntry(lines, next));
        if (StartsSection(entries_.back())) sections_.push_back(entries_.size() - 1);
    }
    if (entries_.empty()) {
        entries_.push_back(Other(std::string(kHeader) + lineEnd_));
        entries_.push_back(Other(lineEnd_));
    }
}

std::string RegeditDocument::text() const {
    size_t size = 0;
    for (const Entry& entry : entries_) size += entry.raw.size();
    std::string text;
    text.reserve(size);
    for (const Entry& entry : entries_) text += entry.raw;
    return text;
}

bool RegeditDocument::hasKey(std::string_view path) const {
    const std::string key = Lower(path);
    return std::any_of(sections_.begin(), sections_.end(), [&](size_t index) {
        return entries_[index].kind == Kind::Key && IsWithin(entries_[index].key, key);
    });
}

std::map<std::string, RegistryValue> RegeditDocument::valuesOf(std::string_view path) const {
    std::map<std::string, RegistryValue> values;
    for (size_t index : valuesIn(path)) values[Lower(entries_[index].name)] = entries_[index].value;
    return values;
}

void RegeditDocument::addKey(std::string_view path) {
    if (!IsBlankLine(entries_.back().raw)) append(Other(lineEnd_));
    append(Entry{KeyLine(path, lineEnd_), Kind::Key, Lower(path), {}, {}});
    append(Other(lineEnd_));
}

void RegeditDocument::set(std::string_view path, std::string_view name, const RegistryValue& value) {
    const std::vector<size_t> named = valuesIn(path, name);
    if (!named.empty()) {
        Entry& entry = entries_[named.back()];
        entry = ValueEntry(entry.name, value);
        return;
    }
    if (!hasSection(path)) addKey(path);
    insert(sectionEnd(path), ValueEntry(std::string(name), value));
}

bool RegeditDocument::remove(std::string_view path, std::string_view name) {
    const std::vector<size_t> named = valuesIn(path, name);
    for (auto index = named.rbegin(); index != named.rend(); ++index) {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
        for (size_t& section : sections_) section -= section > *index ? 1 : 0;
    }
    return !named.empty();
}

bool RegeditDocument::StartsSection(const Entry& entry) {
    return entry.kind == Kind::Key || entry.kind == Kind::ForeignKey;
}

RegeditDocument::Entry RegeditDocument::Other(std::string raw) {
    return Entry{std::move(raw), Kind::Other, {}, {}, {}};
}

RegeditDocument::Entry RegeditDocument::ValueEntry(std::string name, const RegistryValue& value) const {
    return Entry{Render(name, value, lineEnd_), Kind::Value, {}, std::move(name), value};
}

// Reads the entry at lines[next] and moves `next` past its lines.
RegeditDocument::Entry RegeditDocument::ParseEntry(const std::vector<std::string_view>& lines, size_t& next) {
    const std::string_view first = lines[next];
    const std::string_view content = Content(first);
    if (content.starts_with('[')) {
        ++next;
        return ParseKey(first);
    }
    if (content.starts_with('"') || content.starts_with('@')) {
        size_t end = next;
        if (std::optional<Entry> entry = ParseValue(lines, end)) {
            next = end;
            return *entry;
        }
    }
    ++next;
    return Other(std::string(first));
}

RegeditDocument::Entry RegeditDocument::ParseKey(std::string_view line) {
    Entry entry = Other(std::string(line));
    const std::string_view content = TrimRight(Content(line));
    if (!content.ends_with(']')) return entry;
    const std::string_view inside = content.substr(1, content.size() - 2);
    entry.kind = Kind::ForeignKey;
    if (!StartsWithNoCase(inside, kRoot)) return entry;
    std::string_view below = inside.substr(kRoot.size());
    if (!below.empty() && !below.starts_with('\\')) return entry;
    if (!below.empty()) below.remove_prefix(1);
    if (const std::optional<std::string> path = KeyPath(below)) {
        entry.kind = Kind::Key;
        entry.key = Lower(*path);
    }
    return entry;
}

// A value line, with the continuation lines of hex data; nothing when any part is not understood.
std::optional<RegeditDocument::Entry> RegeditDocument::ParseValue(const std::vector<std::string_view>& lines,
                                                                  size_t& next) {
    std::string raw(lines[next]);
    std::string_view rest = Content(lines[next++]);
    std::string name;
    if (rest.starts_with('@')) {
        rest.remove_prefix(1);
    } else if (std::optional<std::string> quoted = Unquote(rest)) {
        name = std::move(*quoted);
    } else {
        return std::nullopt;
    }
    if (!rest.starts_with('=')) return std::nullopt;
    rest.remove_prefix(1);
    std::string data;  // the data of continued hex lines joined; else `rest` as it stands
    if (StartsWithNoCase(rest, "hex") && TrimRight(rest).ends_with('\\')) {
        data = rest;
        while (TrimRight(data).ends_with('\\')) {
            if (next == lines.size()) return std::nullopt;
            data = std::string(TrimRight(data));
            data.pop_back();
            data += TrimLeft(Content(lines[next]));
            raw += lines[next++];
        }
        rest = data;
    }
    std::optional<RegistryValue> value = ParseData(rest);
    if (!value) return std::nullopt;
    return Entry{std::move(raw), Kind::Value, {}, std::move(name), std::move(*value)};
}

// Visits every entry of the key's sections, key lines included, in file order.
template <typename Visit>
void RegeditDocument::forEachInKey(std::string_view path, Visit visit) const {
    const std::string key = Lower(path);
    for (size_t k = 0; k < sections_.size(); ++k) {
        const Entry& head = entries_[sections_[k]];
        if (head.kind != Kind::Key || head.key != key) continue;
        const size_t end = k + 1 < sections_.size() ? sections_[k + 1] : entries_.size();
        for (size_t index = sections_[k]; index < end; ++index) visit(index);
    }
}

// Indexes of the key's values, in file order; with a name, of that name only.
std::vector<size_t> RegeditDocument::valuesIn(std::string_view path, std::optional<std::string_view> name) const {
    const std::optional<std::string> lowerName = name ? std::optional(Lower(*name)) : std::nullopt;
    std::vector<size_t> found;
    forEachInKey(path, [&](size_t index) {
        const Entry& entry = entries_[index];
        if (entry.kind == Kind::Value && (!lowerName || Lower(entry.name) == *lowerName)) found.push_back(index);
    });
    return found;
}

bool RegeditDocument::hasSection(std::string_view path) const {
    bool found = false;
    forEachInKey(path, [&](size_t) { found = true; });
    return found;
}

// Just past the last line that is not blank in the key's last section.
size_t RegeditDocument::sectionEnd(std::string_view path) const {
    size_t end = entries_.size();
    forEachInKey(path, [&](size_t index) {
        if (!IsBlankLine(entries_[index].raw)) end = index + 1;
    });
    return end;
}

void RegeditDocument::append(Entry entry) { insert(entries_.size(), std::move(entry)); }

// A last line without its line end gets one, so that the new entry starts a line of its own;
// a CR already there becomes CR LF, so the line reads as it did.
void RegeditDocument::insert(size_t index, Entry entry) {
    if (index > 0 && !entries_[index - 1].raw.ends_with('\n')) {
        std::string& last = entries_[index - 1].raw;
        last += last.ends_with('\r') ? std::string("\n") : lineEnd_;
    }
    for (size_t& section : sections_) section += section >= index ? 1 : 0;
    if (StartsSection(entry)) sections_.insert(std::lower_bound(sections_.begin(), sections_.end(), index), index);
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
}

}  // namespace vorlan
