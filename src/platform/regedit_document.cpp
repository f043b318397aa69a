#include "platform/regedit_document.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "platform/registry_file.h"  // the type codes

namespace vorlan {
namespace {

constexpr std::string_view kHeader = "REGEDIT4";
constexpr std::string_view kRoot = "HKEY_CURRENT_USER";
constexpr char kHexDigits[] = "0123456789abcdef";
// Hex data is wrapped so that no line grows much past this, as the registry editor does.
constexpr size_t kHexLineWidth = 76;
// Room for the lines a save adds, so that the file's text need not move for them.
constexpr size_t kRoomToGrow = 4096;

// ---- Text

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerAscii);
    return lower;
}

bool SameLetter(char a, char b) { return LowerAscii(a) == LowerAscii(b); }

bool EqualNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), SameLetter);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && EqualNoCase(text.substr(0, prefix.size()), prefix);
}

bool LessNoCase(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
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

// FNV-1a over text in lower case: names and keys are found by it.
class NoCaseHash {
public:
    NoCaseHash& add(std::string_view text) {
        for (char c : text) hash_ = (hash_ ^ static_cast<uint8_t>(LowerAscii(c))) * 1099511628211u;
        return *this;
    }
    uint64_t value() const { return hash_; }

private:
    uint64_t hash_ = 14695981039346656037u;
};

// Where a key's values are found: its path, then a separator no path holds, then the value's name.
NoCaseHash KeyHash(std::string_view path) { return NoCaseHash().add(path).add("\n"); }

// ---- Lines

bool IsLineEnd(char c) { return c == '\n' || c == '\r'; }

// The first LF or CR at or after `from`, or the end. It looks in windows that double, so that a
// line costs what it is long and the search runs at memchr's pace, however long the lines are.
size_t FirstLineBreak(std::string_view text, size_t from) {
    for (size_t window = 128; from < text.size(); from += window, window *= 2) {
        const size_t size = std::min(window, text.size() - from);
        const char* start = text.data() + from;
        const auto* lf = static_cast<const char*>(std::memchr(start, '\n', size));
        const auto* cr = static_cast<const char*>(std::memchr(start, '\r', lf ? static_cast<size_t>(lf - start) : size));
        if (cr || lf) return static_cast<size_t>((cr ? cr : lf) - text.data());
    }
    return text.size();
}

// Where the line that starts at `from` ends, its line end included: LF, CR LF and a lone CR each
// end a line wherever they stand.
size_t LineEnd(std::string_view text, size_t from) {
    const size_t end = FirstLineBreak(text, from);
    if (end == text.size()) return end;
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
}

// Goes through a text line by line, each line with its line end.
class LineCursor {
public:
    explicit LineCursor(std::string_view text, size_t at = 0) : text_(text), at_(at) {}

    bool atEnd() const { return at_ == text_.size(); }
    size_t offset() const { return at_; }

    std::string_view next() {
        const size_t start = at_;
        at_ = LineEnd(text_, at_);
        return text_.substr(start, at_ - start);
    }

private:
    std::string_view text_;
    size_t at_;
};

// Where the run of blank lines at `from` ends, `from` itself when its line is not blank: a blank
// line holds blanks alone before its line end. Read at once, however many there are.
size_t BlankLinesEnd(std::string_view text, size_t from) {
    size_t end = from;
    for (size_t at = from;; end = at) {
        while (at < text.size() && IsBlank(text[at])) ++at;
        if (at == text.size()) return at;
        if (!IsLineEnd(text[at])) return end;
        at = LineEnd(text, at);
    }
}

std::string_view WithoutLineEnd(std::string_view line) {
    if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    return line;
}

// What a line says: without the blanks before it, which the registry editor reads past, and its line end.
std::string_view Content(std::string_view line) { return TrimLeft(WithoutLineEnd(line)); }

std::string_view LineEndOf(std::string_view line) { return line.substr(WithoutLineEnd(line).size()); }

std::string_view IndentOf(std::string_view line) { return line.substr(0, line.size() - TrimLeft(line).size()); }

std::string_view LastLineOf(std::string_view lines) {
    LineCursor cursor(lines);
    std::string_view last;
    while (!cursor.atEnd()) last = cursor.next();
    return last;
}

// The line end the file uses most, for the lines a save adds; LF in a tie, and in a file of one line.
std::string MostUsedLineEnd(std::string_view text) {
    size_t lf = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    size_t crLf = 0, cr = 0;
    for (size_t at = text.find('\r'); at != std::string_view::npos; at = text.find('\r', at + 1)) {
        if (at + 1 < text.size() && text[at + 1] == '\n') ++crLf;
        else ++cr;
    }
    lf -= crLf;
    if (crLf > lf && crLf >= cr) return "\r\n";
    return cr > lf ? "\r" : "\n";
}

// What the line `left` needs after it so that `right` still starts a line of its own: a line end
// when it has none, and an LF after a lone CR before an LF, or the two would end one line.
std::string_view SeparatorBetween(std::string_view left, std::string_view right, std::string_view lineEnd) {
    if (left.empty()) return {};
    if (!IsLineEnd(left.back())) return lineEnd;
    if (left.back() == '\r' && right.starts_with('\n')) return "\n";
    return {};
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

// `start` followed by the bytes, wrapped onto continuation lines ending in "\"; the last line
// without its line end.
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
    return lines;
}

// ---- Keys

std::optional<std::string_view> KeyPath(std::string_view subKey) {
    while (!subKey.empty() && subKey.back() == '\\') subKey.remove_suffix(1);
    if (subKey.starts_with('\\') || subKey.find("\\\\") != std::string_view::npos) return std::nullopt;
    if (HoldsLineBreakOrZero(subKey)) return std::nullopt;
    return subKey;
}

std::string KeyLine(std::string_view path, std::string_view lineEnd) {
    return "[" + std::string(kRoot) + (path.empty() ? "" : "\\") + std::string(path) + "]" + std::string(lineEnd);
}

// What a line that starts with "[" is; for a key of ours, its path as the line spells it.
struct KeyLineRead {
    bool section = false;  // a key line, of ours or not
    std::optional<std::string_view> path;
};

KeyLineRead ReadKeyLine(std::string_view content) {
    content = TrimRight(content);
    if (!content.ends_with(']')) return {};
    const std::string_view inside = content.substr(1, content.size() - 2);
    if (!StartsWithNoCase(inside, kRoot)) return {true, std::nullopt};
    std::string_view below = inside.substr(kRoot.size());
    if (!below.empty() && !below.starts_with('\\')) return {true, std::nullopt};
    if (!below.empty()) below.remove_prefix(1);
    return {true, KeyPath(below)};
}

// ---- Values

std::string NameField(std::string_view name) { return name.empty() ? "@" : Quote(name); }

uint32_t LittleEndian(const std::vector<uint8_t>& bytes) {
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// The value's lines, the last without its line end.
std::string Render(std::string_view name, const RegistryValue& value, std::string_view lineEnd) {
    const std::string start = NameField(name) + '=';
    const std::string_view text(reinterpret_cast<const char*>(value.data.data()), value.data.size());
    if (value.type == REG_SZ && !HoldsLineBreakOrZero(text)) return start + Quote(text);
    if (value.type == REG_DWORD && value.data.size() == 4) return start + "dword:" + HexNumber(LittleEndian(value.data), 8);
    return HexLines(start + "hex(" + HexNumber(value.type, 1) + "):", value.data, lineEnd);
}

// The name of a value line, "quoted" or @ for the value without a name, and the "=" after it, with
// blanks around it as a person may write them; moves `rest` to the data.
std::optional<std::string> ReadName(std::string_view& rest) {
    std::string name;
    if (rest.starts_with('@')) {
        rest.remove_prefix(1);
    } else if (std::optional<std::string> quoted = Unquote(rest)) {
        name = std::move(*quoted);
    } else {
        return std::nullopt;
    }
    rest = TrimLeft(rest);
    if (!rest.starts_with('=')) return std::nullopt;
    rest = TrimLeft(rest.substr(1));
    return name;
}

std::optional<std::string> NameOfLine(std::string_view line) {
    std::string_view rest = Content(line);
    return ReadName(rest);
}

// Blanks, and a comment after a semicolon, may follow a value's data.
bool IsDataEnd(std::string_view rest) {
    rest = TrimLeft(rest);
    return rest.empty() || rest.front() == ';';
}

// A line of data without a comment; the comment runs to the end of its line.
std::string_view WithoutComment(std::string_view data) { return data.substr(0, data.find(';')); }

std::optional<RegistryValue> ParseData(std::string_view data) {
    if (data.starts_with('"')) {
        std::optional<std::string> text = Unquote(data);
        if (!text || !IsDataEnd(data)) return std::nullopt;
        return RegistryValue{REG_SZ, std::vector<uint8_t>(text->begin(), text->end())};
    }
    data = WithoutComment(data);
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

// The comment after a value's data on its last line, with the blanks before it; nothing when there is none.
std::string_view CommentOf(std::string_view lines) {
    LineCursor cursor(lines);
    std::string_view rest = Content(cursor.next());
    if (!ReadName(rest)) return {};
    if (!cursor.atEnd()) rest = Content(LastLineOf(lines));
    if (rest.starts_with('"')) {
        if (!Unquote(rest)) return {};
    } else {
        rest.remove_prefix(TrimRight(WithoutComment(rest)).size());
    }
    return TrimLeft(rest).starts_with(';') ? rest : std::string_view();
}

struct NamedValue {
    std::string name;
    RegistryValue value;
};

// The value line at the cursor, with the continuation lines of hex data; moves the cursor past
// them. Nothing when any part is not understood.
std::optional<NamedValue> ReadValue(LineCursor& lines) {
    std::string_view rest = Content(lines.next());
    std::optional<std::string> name = ReadName(rest);
    if (!name) return std::nullopt;
    std::string joined;  // the data of hex lines continued by a "\" at their end (before any comment)
    if (StartsWithNoCase(rest, "hex") && TrimRight(WithoutComment(rest)).ends_with('\\')) {
        joined = WithoutComment(rest);
        while (TrimRight(joined).ends_with('\\')) {
            const std::string_view more = lines.atEnd() ? "" : TrimLeft(WithoutComment(Content(lines.next())));
            if (TrimRight(more).empty()) return std::nullopt;  // cut short: no more data follows
            joined.resize(TrimRight(joined).size() - 1);
            joined += more;
        }
        rest = joined;
    }
    std::optional<RegistryValue> value = ParseData(rest);
    if (!value) return std::nullopt;
    return NamedValue{std::move(*name), std::move(*value)};
}

}  // namespace

std::string RegeditDocument::LowerCase(std::string_view text) { return Lower(text); }

std::optional<std::string> RegeditDocument::KeyPathOf(std::string_view subKey) {
    const std::optional<std::string_view> path = KeyPath(subKey);
    return path ? std::optional<std::string>(*path) : std::nullopt;
}

bool RegeditDocument::CanStoreName(std::string_view name) { return !HoldsLineBreakOrZero(name); }

std::vector<std::string_view> RegeditDocument::LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    for (LineCursor cursor(text); !cursor.atEnd();) lines.push_back(cursor.next());
    return lines;
}

// One pass over the lines; what each line is decides how far its entry reaches.
RegeditDocument::RegeditDocument(std::string_view file) : encoding_(EncodingOf(file)) {
    text_.reserve(file.size() + kRoomToGrow);
    AppendDecoded(file, encoding_, text_);
    lineEnd_ = MostUsedLineEnd(text_);
    if (text_.empty()) text_ = std::string(kHeader) + lineEnd_ + lineEnd_;
    if (!readable()) {
        entries_.push_back(Entry{0, text_.size(), Kind::Other});
        return;
    }
    std::optional<NoCaseHash> key;  // the section's key, while it is one of ours
    for (size_t at = 0; at < text_.size();) {
        const Read read = readEntry(at);
        at = read.entry.end;
        if (StartsSection(read.entry.kind)) key = read.path ? std::optional(KeyHash(*read.path)) : std::nullopt;
        push(read);
        if (read.name && key) names_.push_back({NoCaseHash(*key).add(*read.name).value(), entries_.size() - 1});
    }
    std::sort(names_.begin(), names_.end());
    std::sort(keys_.begin(), keys_.end(), [&](const KeyRef& a, const KeyRef& b) { return inKeyOrder(a, b); });
}

std::string RegeditDocument::text() const {
    size_t size = 0;
    for (const Entry& entry : entries_) size += entry.end - entry.begin;
    std::string text;
    text.reserve(size);
    for (const Entry& entry : entries_) text += raw(entry);
    return Encoded(std::move(text), encoding_);
}

bool RegeditDocument::hasKey(std::string_view path) const {
    if (path.empty()) return !keys_.empty();
    const auto [first, last] = keyRange(path);
    if (first != last) return true;
    const std::string below = std::string(path) + '\\';
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), below, [&](const KeyRef& key, std::string_view p) {
        return LessNoCase(keyPath(key), p);
    });
    return at != keys_.end() && StartsWithNoCase(keyPath(*at), below);
}

std::optional<RegistryValue> RegeditDocument::valueOf(std::string_view path, std::string_view name) const {
    const std::optional<size_t> found = lastNamed(path, name, Kind::Value);
    if (!found) return std::nullopt;
    LineCursor lines(raw(*found));
    std::optional<NamedValue> read = ReadValue(lines);
    return read ? std::optional(std::move(read->value)) : std::nullopt;
}

std::map<std::string, RegistryValue> RegeditDocument::valuesOf(std::string_view path) const {
    std::map<std::string, RegistryValue> values;
    const auto [first, last] = keyRange(path);
    for (auto key = first; key != last; ++key) {
        const size_t end = key->section + 1 < sections_.size() ? sections_[key->section + 1] : entries_.size();
        for (size_t index = sections_[key->section] + 1; index < end; ++index) {
            if (entries_[index].kind != Kind::Value) continue;
            LineCursor lines(raw(index));
            if (std::optional<NamedValue> read = ReadValue(lines)) values[Lower(read->name)] = std::move(read->value);
        }
    }
    return values;
}

void RegeditDocument::addKey(std::string_view path) { appendSection(path, std::nullopt); }

void RegeditDocument::set(std::string_view path, std::string_view name, const RegistryValue& value) {
    std::optional<size_t> found = lastNamed(path, name, Kind::Value);
    if (!found) found = lastNamed(path, name, Kind::Unread);
    if (found) {
        rewrite(*found, value);
        return;
    }
    std::string line = Render(name, value, lineEnd_) + lineEnd_;
    if (const auto [first, last] = keyRange(path); first == last) {
        appendSection(path, std::move(line));
        return;
    }
    insert(sectionEnd(std::prev(keyRange(path).second)->section), {{std::move(line), Kind::Value}});  // in its last section
}

bool RegeditDocument::remove(std::string_view path, std::string_view name) {
    std::vector<size_t> found;
    forEachNamed(path, name, Kind::Value, [&](size_t index) {
        found.push_back(index);
        return true;
    });
    std::reverse(found.begin(), found.end());
    erase(found);
    return !found.empty();
}

bool RegeditDocument::StartsSection(Kind kind) { return kind == Kind::Key || kind == Kind::ForeignKey; }

std::string_view RegeditDocument::raw(const Entry& entry) const {
    return std::string_view(text_).substr(entry.begin, entry.end - entry.begin);
}

std::string_view RegeditDocument::keyPath(const KeyRef& key) const {
    return std::string_view(text_).substr(key.begin, key.end - key.begin);
}

// By path in any case, then in file order.
bool RegeditDocument::inKeyOrder(const KeyRef& a, const KeyRef& b) const {
    const std::string_view pathA = keyPath(a), pathB = keyPath(b);
    return LessNoCase(pathA, pathB) || (!LessNoCase(pathB, pathA) && a.section < b.section);
}

// Lines made here go after the file's text, which stays as it was read. Within the room made for
// them it needs no memory, so that a change that has begun cannot fail half done.
RegeditDocument::Entry RegeditDocument::render(std::string_view text, Kind kind) {
    const size_t begin = text_.size();
    text_ += text;
    return Entry{begin, text_.size(), kind};
}

void RegeditDocument::makeRoom(size_t bytes) {
    if (text_.capacity() - text_.size() < bytes) text_.reserve(text_.size() + std::max(bytes, kRoomToGrow));
}

// What separate() may add between the lines `left` and `right`: the left line moved and its separator.
size_t RegeditDocument::separationRoom(std::string_view left, std::string_view right) const {
    const std::string_view separator = SeparatorBetween(left, right, lineEnd_);
    return separator.empty() ? 0 : left.size() + separator.size();
}

// The value's line takes the new data where it stands; what the person wrote around the data stays:
// the blanks before the line, the name as they spelled it, the comment after it and the line end.
void RegeditDocument::rewrite(size_t index, const RegistryValue& value) {
    const std::string_view old = raw(index);
    LineCursor lines(old);
    const bool read = entries_[index].kind == Kind::Value;
    if (read && ReadValue(lines)->value == value) return;
    const std::string line = std::string(IndentOf(old)) + Render(*NameOfLine(old), value, lineEnd_) +
                             std::string(read ? CommentOf(old) : "") + std::string(LineEndOf(LastLineOf(old)));
    const std::string_view next = index + 1 < entries_.size() ? raw(index + 1) : std::string_view();
    makeRoom(line.size() + separationRoom(line, next));
    entries_[index] = render(line, Kind::Value);
    separate(index + 1);
}

// The entry that starts at `begin`, with the name of its value or the path of its key.
RegeditDocument::Read RegeditDocument::readEntry(size_t begin) const {
    if (const size_t blanks = BlankLinesEnd(text_, begin); blanks > begin) {
        return Read{{begin, blanks, Kind::Blank}, std::nullopt, std::nullopt};
    }
    LineCursor lines(text_, begin);
    LineCursor value = lines;
    const std::string_view content = Content(lines.next());
    Read read{{begin, lines.offset(), Kind::Other}, std::nullopt, std::nullopt};
    if (content.starts_with('[')) {
        const KeyLineRead key = ReadKeyLine(content);
        if (key.section) read = Read{{begin, lines.offset(), key.path ? Kind::Key : Kind::ForeignKey}, {}, key.path};
    } else if (content.starts_with('"') || content.starts_with('@')) {
        if (std::optional<NamedValue> named = ReadValue(value)) {
            read = Read{{begin, value.offset(), Kind::Value}, std::move(named->name), std::nullopt};
        } else if ((read.name = NameOfLine(content))) {
            read.entry.kind = Kind::Unread;
        }
    }
    return read;
}

// Adds an entry read from the file. A line not understood joins the run of such lines before it,
// blank ones included; blank lines at the end of a run stay apart (a blank run is read whole), so
// that a value added to a section goes before them.
void RegeditDocument::push(const Read& read) {
    Entry entry = read.entry;
    while (entry.kind == Kind::Other && !entries_.empty() &&
           (entries_.back().kind == Kind::Other || entries_.back().kind == Kind::Blank)) {
        entry.begin = entries_.back().begin;
        entries_.pop_back();
    }
    entries_.push_back(entry);
    if (!StartsSection(entry.kind)) return;
    sections_.push_back(entries_.size() - 1);
    if (read.path) keys_.push_back(keyRef(*read.path, sections_.size() - 1));
}

RegeditDocument::KeyRef RegeditDocument::keyRef(std::string_view path, size_t section) const {
    const auto begin = static_cast<size_t>(path.data() - text_.data());
    return KeyRef{begin, begin + path.size(), section};
}

// The section the entry lies in, by its place in sections_; nothing before the first key line.
std::optional<size_t> RegeditDocument::sectionOf(size_t index) const {
    const auto after = std::upper_bound(sections_.begin(), sections_.end(), index);
    if (after == sections_.begin()) return std::nullopt;
    return static_cast<size_t>(std::prev(after) - sections_.begin());
}

// The key of HKEY_CURRENT_USER that the section belongs to; nothing for another's section, and before the first.
std::optional<std::string_view> RegeditDocument::pathOfSection(std::optional<size_t> section) const {
    if (!section || entries_[sections_[*section]].kind != Kind::Key) return std::nullopt;
    return ReadKeyLine(Content(raw(sections_[*section]))).path;
}

// The key's sections, in file order.
std::pair<RegeditDocument::KeyIterator, RegeditDocument::KeyIterator> RegeditDocument::keyRange(
    std::string_view path) const {
    const auto first = std::lower_bound(keys_.begin(), keys_.end(), path, [&](const KeyRef& key, std::string_view p) {
        return LessNoCase(keyPath(key), p);
    });
    const auto last = std::upper_bound(first, keys_.end(), path, [&](std::string_view p, const KeyRef& key) {
        return LessNoCase(p, keyPath(key));
    });
    return {first, last};
}

// Visits the entries of that kind that hold the key's value of that name, the last in the file
// first, while `visit` asks for more.
template <typename Visit>
void RegeditDocument::forEachNamed(std::string_view path, std::string_view name, Kind kind, Visit visit) const {
    const uint64_t hash = KeyHash(path).add(name).value();
    const auto first = std::lower_bound(names_.begin(), names_.end(), hash,
                                        [](const NameRef& ref, uint64_t h) { return ref.hash < h; });
    auto at = std::upper_bound(first, names_.end(), hash, [](uint64_t h, const NameRef& ref) { return h < ref.hash; });
    while (at != first) {
        const size_t index = (--at)->entry;
        if (entries_[index].kind != kind) continue;
        const size_t head = sections_[*sectionOf(index)];
        const std::optional<std::string> written = NameOfLine(raw(index));
        if (written && EqualNoCase(*written, name) && EqualNoCase(*ReadKeyLine(Content(raw(head))).path, path) &&
            !visit(index)) {
            return;
        }
    }
}

std::optional<size_t> RegeditDocument::lastNamed(std::string_view path, std::string_view name, Kind kind) const {
    std::optional<size_t> last;
    forEachNamed(path, name, kind, [&](size_t index) {
        last = index;
        return false;
    });
    return last;
}

// Just past the last line that is not blank in the section.
size_t RegeditDocument::sectionEnd(size_t section) const {
    size_t end = section + 1 < sections_.size() ? sections_[section + 1] : entries_.size();
    while (entries_[end - 1].kind == Kind::Blank) --end;  // the key line stops it
    return end;
}

// Keeps the lines of the entries that now meet at `index` apart.
void RegeditDocument::separate(size_t index) {
    if (index == 0 || index >= entries_.size()) return;
    if (const std::string_view more = SeparatorBetween(raw(index - 1), raw(index), lineEnd_); !more.empty())
        extend(index - 1, more);
}

// The entry's text followed by `more`; moved to the end of the text first, where it can grow.
void RegeditDocument::extend(size_t index, std::string_view more) {
    Entry& entry = entries_[index];
    if (entry.end != text_.size()) {
        const size_t begin = text_.size();
        text_.append(text_, entry.begin, entry.end - entry.begin);
        entry.begin = begin;
    }
    text_ += more;
    entry.end = text_.size();
}

// A new key goes at the end, after a blank line, with its first value when it has one.
void RegeditDocument::appendSection(std::string_view path, std::optional<std::string> value) {
    std::vector<Line> lines;
    if (entries_.back().kind != Kind::Blank) lines.push_back({lineEnd_, Kind::Blank});
    lines.push_back({KeyLine(path, lineEnd_), Kind::Key});
    if (value) lines.push_back({std::move(*value), Kind::Value});
    lines.push_back({lineEnd_, Kind::Blank});
    insert(entries_.size(), lines);
}

// Puts the lines before the entry at `index`; the indexes of those after them move up. All that
// needs memory is done before the one step that changes what the document holds, which changes it
// whole or not at all: a change that runs out of memory leaves the document as it was.
void RegeditDocument::insert(size_t index, const std::vector<Line>& lines) {
    const size_t count = lines.size();
    size_t room = index > 0 ? separationRoom(raw(index - 1), lines.front().text) : 0;
    if (index < entries_.size()) room += separationRoom(lines.back().text, raw(index));
    for (const Line& line : lines) room += line.text.size();
    std::vector<NameRef> named;  // the values among the lines, as found by their key and name
    std::optional<std::string_view> key = index > 0 ? pathOfSection(sectionOf(index - 1)) : std::nullopt;
    for (size_t i = 0; i < count; ++i) {
        const Kind kind = lines[i].kind;
        if (StartsSection(kind)) key = ReadKeyLine(Content(lines[i].text)).path;
        const std::optional<std::string> name =
            kind == Kind::Value || kind == Kind::Unread ? NameOfLine(lines[i].text) : std::nullopt;
        if (key && name) named.push_back({KeyHash(*key).add(*name).value(), index + i});
    }
    std::vector<Entry> added;
    added.reserve(count);
    makeRoom(room);
    sections_.reserve(sections_.size() + count);
    keys_.reserve(keys_.size() + count);
    names_.reserve(names_.size() + named.size());
    for (const Line& line : lines) added.push_back(render(line.text, line.kind));
    entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), added.begin(), added.end());

    // Nothing from here on needs memory.
    for (size_t& section : sections_) section += section >= index ? count : 0;
    for (NameRef& ref : names_) ref.entry += ref.entry >= index ? count : 0;
    for (size_t at = index; at < index + count; ++at) {
        if (!StartsSection(entries_[at].kind)) continue;
        const auto place = std::lower_bound(sections_.begin(), sections_.end(), at);
        const auto section = static_cast<size_t>(place - sections_.begin());
        sections_.insert(place, at);
        for (KeyRef& ref : keys_) ref.section += ref.section >= section ? 1 : 0;
        if (const std::optional<std::string_view> path = ReadKeyLine(Content(raw(at))).path) {
            const KeyRef ref = keyRef(*path, section);
            keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), ref,
                                          [&](const KeyRef& a, const KeyRef& b) { return inKeyOrder(a, b); }),
                         ref);
        }
    }
    for (const NameRef& ref : named) names_.insert(std::upper_bound(names_.begin(), names_.end(), ref), ref);
    separate(index);
    separate(index + count);
}

// Takes out the entries (in file order, none a key line) in one pass, however many they are; as
// insert() does, it makes room for all it needs before it changes anything.
void RegeditDocument::erase(const std::vector<size_t>& indexes) {
    if (indexes.empty()) return;
    auto gone = [&](size_t index) { return std::binary_search(indexes.begin(), indexes.end(), index); };
    auto before = [&](size_t index) {
        return static_cast<size_t>(std::lower_bound(indexes.begin(), indexes.end(), index) - indexes.begin());
    };
    size_t room = 0;
    for (size_t index : indexes) {
        if (index == 0 || gone(index - 1)) continue;  // one seam for each run of entries taken out
        size_t next = index + 1;
        while (next < entries_.size() && gone(next)) ++next;
        if (next < entries_.size()) room += separationRoom(raw(index - 1), raw(next));
    }
    std::vector<size_t> seams;  // where entries that were apart now meet
    seams.reserve(indexes.size());
    makeRoom(room);

    size_t kept = 0;
    for (size_t index = 0; index < entries_.size(); ++index) {
        if (!gone(index)) entries_[kept++] = entries_[index];
        else if (seams.empty() || seams.back() != kept) seams.push_back(kept);
    }
    entries_.resize(kept);
    std::erase_if(names_, [&](const NameRef& ref) { return gone(ref.entry); });
    for (NameRef& ref : names_) ref.entry -= before(ref.entry);
    for (size_t& section : sections_) section -= before(section);
    for (size_t seam : seams) separate(seam);
}

}  // namespace vorlan
