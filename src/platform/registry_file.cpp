#include "platform/registry_file.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/file_lock.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace vorlan {
namespace {

namespace fs = std::filesystem;

constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorBadPathname = 161;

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
    return text.size() >= prefix.size() && Lower(text.substr(0, prefix.size())) == Lower(prefix);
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
std::string HexLines(std::string start, const std::vector<uint8_t>& bytes) {
    std::string lines = std::move(start);
    size_t lineStart = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        lines += kHexDigits[bytes[i] >> 4];
        lines += kHexDigits[bytes[i] & 15];
        if (i + 1 == bytes.size()) break;
        lines += ',';
        if (lines.size() - lineStart > kHexLineWidth) {
            lines += "\\\n";
            lineStart = lines.size();
            lines += "  ";
        }
    }
    return lines + '\n';
}

// ---- Keys and names

// A key path below HKEY_CURRENT_USER, without trailing backslashes; nothing when it cannot name a key.
std::optional<std::string> KeyPath(std::string_view subKey) {
    while (!subKey.empty() && subKey.back() == '\\') subKey.remove_suffix(1);
    if (subKey.starts_with('\\') || subKey.find("\\\\") != std::string_view::npos) return std::nullopt;
    if (HoldsLineBreakOrZero(subKey)) return std::nullopt;
    return std::string(subKey);
}

std::string KeyLine(std::string_view path) {
    return "[" + std::string(kRoot) + (path.empty() ? "" : "\\") + std::string(path) + "]\n";
}

// Lies at `key` or below it.
bool IsWithin(std::string_view path, std::string_view key) {
    return key.empty() || path == key || (path.starts_with(key) && path[key.size()] == '\\');
}

// The file's line cannot hold a name with a line break.
bool IsStorableName(std::string_view name) { return !HoldsLineBreakOrZero(name); }

std::string NameField(std::string_view name) { return name.empty() ? "@" : Quote(name); }

// ---- The file

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

fs::path LockPathOf(const fs::path& file) { return fs::path(file) += ".lock"; }

enum class FileRead { Read, Missing, Failed };

FileRead ReadWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code error;
        return fs::exists(path, error) || error ? FileRead::Failed : FileRead::Missing;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (in.bad()) return FileRead::Failed;
    text = std::move(bytes).str();
    return FileRead::Read;
}

#ifdef _WIN32

int CreateNewFile(const fs::path& path) {
    return _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const int written = _write(file, bytes.data(), static_cast<unsigned>(std::min<size_t>(bytes.size(), INT_MAX)));
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FlushToDisk(int file) { return _commit(file) == 0; }
bool CloseFile(int file) { return _close(file) == 0; }
void FlushFolder(const fs::path&) {}

#else

int CreateNewFile(const fs::path& path) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0 && ::fchmod(file, 0600) != 0) {  // whatever the umask
        ::close(file);
        return -1;
    }
    return file;
}

bool WriteAll(int file, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(file, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

bool FlushToDisk(int file) { return ::fsync(file) == 0; }
bool CloseFile(int file) { return ::close(file) == 0; }

// Makes the rename itself survive a power cut.
void FlushFolder(const fs::path& folder) {
    const int file = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (file < 0) return;
    ::fsync(file);
    ::close(file);
}

#endif

// Writes a whole new file beside the old one and swaps it in, so that a reader or a crash
// sees either the old file or the new one, never a part. The caller holds the exclusive lock.
bool ReplaceFile(const fs::path& path, std::string_view contents) {
    const fs::path temporary = fs::path(path) += ".tmp";
    std::error_code error;
    fs::remove(temporary, error);  // left by a writer that died
    const int file = CreateNewFile(temporary);
    if (file < 0) return false;
    bool written = WriteAll(file, contents) && FlushToDisk(file);
    written = CloseFile(file) && written;
    if (written) fs::rename(temporary, path, error);
    if (!written || error) {
        fs::remove(temporary, error);
        return false;
    }
    FlushFolder(FolderOf(path));
    return true;
}

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

// The file as a list of entries, each one or more lines kept byte for byte. Key lines and value
// lines are understood; anything else is carried along untouched. Only changed values are rendered.
class RegistryFile::Document {
public:
    // A missing or empty file starts with the header.
    explicit Document(std::string_view text = {}) {
        const std::vector<std::string_view> lines = SplitLines(text);
        for (size_t next = 0; next < lines.size();) entries_.push_back(ParseEntry(lines, next));
        if (entries_.empty()) {
            entries_.push_back(Other(std::string(kHeader) + '\n'));
            entries_.push_back(Other("\n"));
        }
    }

    std::string text() const {
        std::string text;
        for (const Entry& entry : entries_) text += entry.raw;
        return text;
    }

    // Parents exist as long as some key lies below them.
    bool hasKey(std::string_view path) const {
        const std::string key = Lower(path);
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& entry) { return entry.kind == Kind::Key && IsWithin(entry.key, key); });
    }

    // A key may be spread over several sections; a name given twice counts as the last one.
    std::map<std::string, Value> valuesOf(std::string_view path) const {
        std::map<std::string, Value> values;
        for (size_t index : valuesIn(path)) values[Lower(entries_[index].name)] = entries_[index].value;
        return values;
    }

    void addKey(std::string_view path) {
        if (!IsBlankLine(entries_.back().raw)) append(Other("\n"));
        append(Entry{KeyLine(path), Kind::Key, Lower(path), {}, {}});
        append(Other("\n"));
    }

    // A known value is rewritten where it stands; a new one goes to the end of its key's section.
    void set(std::string_view path, std::string_view name, const Value& value) {
        const std::vector<size_t> named = valuesIn(path, name);
        if (!named.empty()) {
            Entry& entry = entries_[named.back()];
            entry = ValueEntry(entry.name, value);
            return;
        }
        if (!hasSection(path)) addKey(path);
        insert(sectionEnd(path), ValueEntry(std::string(name), value));
    }

    bool remove(std::string_view path, std::string_view name) {
        const std::vector<size_t> named = valuesIn(path, name);
        for (auto index = named.rbegin(); index != named.rend(); ++index) {
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(*index));
        }
        return !named.empty();
    }

private:
    // ForeignKey: a section this file does not serve (another root, a deletion); its values are ignored.
    enum class Kind { Other, Key, ForeignKey, Value };
    struct Entry {
        std::string raw;  // the bytes in the file, line ends included
        Kind kind = Kind::Other;
        std::string key;   // a key line's path, lower-cased
        std::string name;  // a value's name as written
        RegistryFile::Value value;
    };

    static Entry Other(std::string raw) { return Entry{std::move(raw), Kind::Other, {}, {}, {}}; }

    static Entry ValueEntry(std::string name, const Value& value) {
        return Entry{Render(name, value), Kind::Value, {}, std::move(name), value};
    }

    static std::string Render(std::string_view name, const Value& value) {
        const std::string start = NameField(name) + '=';
        const std::string_view text(reinterpret_cast<const char*>(value.data.data()), value.data.size());
        if (value.type == REG_SZ && !HoldsLineBreakOrZero(text)) return start + Quote(text) + '\n';
        if (value.type == REG_DWORD && value.data.size() == 4)
            return start + "dword:" + HexNumber(LittleEndian(value.data), 8) + '\n';
        return HexLines(start + "hex(" + HexNumber(value.type, 1) + "):", value.data);
    }

    static uint32_t LittleEndian(const std::vector<uint8_t>& bytes) {
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
    }

    // Reads the entry at lines[next] and moves `next` past its lines.
    static Entry ParseEntry(const std::vector<std::string_view>& lines, size_t& next) {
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

    static Entry ParseKey(std::string_view line) {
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
    static std::optional<Entry> ParseValue(const std::vector<std::string_view>& lines, size_t& next) {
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
        std::string data(rest);
        if (StartsWithNoCase(data, "hex")) {
            while (TrimRight(data).ends_with('\\')) {
                if (next == lines.size()) return std::nullopt;
                data = std::string(TrimRight(data));
                data.pop_back();
                data += TrimLeft(Content(lines[next]));
                raw += lines[next++];
            }
        }
        std::optional<Value> value = ParseData(data);
        if (!value) return std::nullopt;
        return Entry{std::move(raw), Kind::Value, {}, std::move(name), std::move(*value)};
    }

    static std::optional<Value> ParseData(std::string_view data) {
        if (data.starts_with('"')) {
            std::optional<std::string> text = Unquote(data);
            if (!text || !Trim(data).empty()) return std::nullopt;
            return Value{REG_SZ, std::vector<uint8_t>(text->begin(), text->end())};
        }
        if (StartsWithNoCase(data, "dword:")) {
            const std::optional<uint32_t> number = ParseHexNumber(Trim(data.substr(6)));
            if (!number) return std::nullopt;
            return Value{REG_DWORD,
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
        return Value{*type, std::move(*bytes)};
    }

    // Visits every entry of the key's sections, key lines included, in file order.
    template <typename Visit>
    void forEachInKey(std::string_view path, Visit visit) const {
        const std::string key = Lower(path);
        bool inKey = false;
        for (size_t index = 0; index < entries_.size(); ++index) {
            const Kind kind = entries_[index].kind;
            if (kind == Kind::Key || kind == Kind::ForeignKey) inKey = kind == Kind::Key && entries_[index].key == key;
            if (inKey) visit(index);
        }
    }

    // Indexes of the key's values, in file order; with a name, of that name only.
    std::vector<size_t> valuesIn(std::string_view path, std::optional<std::string_view> name = std::nullopt) const {
        const std::optional<std::string> lowerName = name ? std::optional(Lower(*name)) : std::nullopt;
        std::vector<size_t> found;
        forEachInKey(path, [&](size_t index) {
            const Entry& entry = entries_[index];
            if (entry.kind == Kind::Value && (!lowerName || Lower(entry.name) == *lowerName)) found.push_back(index);
        });
        return found;
    }

    bool hasSection(std::string_view path) const {
        bool found = false;
        forEachInKey(path, [&](size_t) { found = true; });
        return found;
    }

    // Just past the last line that is not blank in the key's last section.
    size_t sectionEnd(std::string_view path) const {
        size_t end = entries_.size();
        forEachInKey(path, [&](size_t index) {
            if (!IsBlankLine(entries_[index].raw)) end = index + 1;
        });
        return end;
    }

    void append(Entry entry) { insert(entries_.size(), std::move(entry)); }

    // A last line without its line end gets one, so that the new entry starts a line of its own.
    void insert(size_t index, Entry entry) {
        if (index > 0 && !entries_[index - 1].raw.ends_with('\n')) entries_[index - 1].raw += '\n';
        entries_.insert(entries_.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
    }

    std::vector<Entry> entries_;
};

RegistryFile::RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path RegistryFile::DefaultPath() {
    if (const char* file = NonEmptyEnv("VORLAN_REGISTRY")) return file;
    const fs::path inConfig = fs::path("vorlan") / "registry.reg";
    if (const char* config = NonEmptyEnv("XDG_CONFIG_HOME")) return fs::path(config) / inConfig;
#ifdef _WIN32
    if (const char* appData = NonEmptyEnv("APPDATA")) return fs::path(appData) / inConfig;
#endif
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".config" / inConfig;
    return fs::path(".config") / inConfig;
}

// Reads under a shared lock, so that no writer is halfway.
long RegistryFile::load(Document& document) const {
    FileLock lock;
    if (std::error_code error; fs::is_directory(FolderOf(path_), error)) {
        lock = FileLock(LockPathOf(path_), LockMode::Shared);
    }
    std::string text;
    switch (ReadWholeFile(path_, text)) {
        case FileRead::Missing: return ERROR_FILE_NOT_FOUND;
        case FileRead::Failed: return ERROR_ACCESS_DENIED;
        case FileRead::Read: break;
    }
    document = Document(text);
    return ERROR_SUCCESS;
}

// Every write reads the file afresh under the exclusive lock, so that values other processes
// wrote in between survive; the file is replaced only when its text changed.
template <typename Change>
long RegistryFile::modify(Change change, Document& document) const {
    if (!CreatePrivateFolder(FolderOf(path_))) return ERROR_ACCESS_DENIED;
    const FileLock lock(LockPathOf(path_), LockMode::Exclusive);
    if (!lock.held()) return ERROR_ACCESS_DENIED;
    std::string before;
    const FileRead read = ReadWholeFile(path_, before);
    if (read == FileRead::Failed) return ERROR_ACCESS_DENIED;
    document = Document(before);
    if (const long status = change(document); status != ERROR_SUCCESS) return status;
    const std::string after = document.text();
    if (read == FileRead::Read && after == before) return ERROR_SUCCESS;
    return ReplaceFile(path_, after) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

RegistryFile::OpenKey* RegistryFile::find(HKEY key) {
    const auto found = open_.find(key);
    return found == open_.end() ? nullptr : &found->second;
}

HKEY RegistryFile::remember(OpenKey key) {
    while (nextHandle_ == 0 || nextHandle_ == HKEY_CURRENT_USER || open_.contains(nextHandle_)) ++nextHandle_;
    const HKEY handle = nextHandle_++;
    open_.emplace(handle, std::move(key));
    return handle;
}

long RegistryFile::RegOpenKeyA(HKEY root, const std::string& subKey, HKEY* result) {
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    if (!result) return kErrorInvalidParameter;
    const std::optional<std::string> path = KeyPath(subKey);
    if (!path) return ERROR_FILE_NOT_FOUND;
    Document document;
    if (const long status = load(document); status != ERROR_SUCCESS) return status;
    if (!document.hasKey(*path)) return ERROR_FILE_NOT_FOUND;
    *result = remember({*path, document.valuesOf(*path)});
    return ERROR_SUCCESS;
}

long RegistryFile::RegCreateKeyA(HKEY root, const std::string& subKey, HKEY* result) {
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    if (!result) return kErrorInvalidParameter;
    const std::optional<std::string> path = KeyPath(subKey);
    if (!path) return kErrorBadPathname;
    Document document;
    const long status = modify(
        [&](Document& file) {
            if (!file.hasKey(*path)) file.addKey(*path);
            return ERROR_SUCCESS;
        },
        document);
    if (status != ERROR_SUCCESS) return status;
    *result = remember({*path, document.valuesOf(*path)});
    return ERROR_SUCCESS;
}

long RegistryFile::RegQueryValueExA(HKEY key, const std::string& name, uint32_t* type, uint8_t* data, uint32_t* size) {
    const OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (data && !size) return kErrorInvalidParameter;
    const auto found = open->values.find(Lower(name));
    if (found == open->values.end()) return ERROR_FILE_NOT_FOUND;
    const Value& value = found->second;
    const auto needed = static_cast<uint32_t>(value.data.size());
    if (type) *type = value.type;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) std::copy(value.data.begin(), value.data.end(), data);
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

long RegistryFile::RegSetValueExA(HKEY key, const std::string& name, uint32_t type, const uint8_t* data,
                                  uint32_t size) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!IsStorableName(name) || (!data && size > 0)) return kErrorInvalidParameter;
    const Value value{type, data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>()};
    Document document;
    const long status = modify(
        [&](Document& file) {
            file.set(open->path, name, value);
            return ERROR_SUCCESS;
        },
        document);
    if (status == ERROR_SUCCESS) open->values[Lower(name)] = value;
    return status;
}

long RegistryFile::RegDeleteValueA(HKEY key, const std::string& name) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    Document document;
    const long status = modify(
        [&](Document& file) { return file.remove(open->path, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; }, document);
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) open->values.erase(Lower(name));
    return status;
}

long RegistryFile::RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return open_.erase(key) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vorlan
