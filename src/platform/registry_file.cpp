#include "platform/registry_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/environment_folders.h"
#include "platform/file_lock.h"
#include "platform/regular_file.h"
#include "platform/whole_file.h"

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace vorlan {
namespace {

namespace fs = std::filesystem;

constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorBadPathname = 161;

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

// The user's home folder as the user database has it; nothing when it has none for the user.
std::optional<fs::path> HomeOfUser() {
#ifdef _WIN32
    return std::nullopt;
#else
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(suggested > 0 ? static_cast<size_t>(suggested) : 1024);
    passwd entry{};
    passwd* found = nullptr;
    while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == ERANGE)
        buffer.resize(buffer.size() * 2);
    if (!found || !found->pw_dir || found->pw_dir[0] != '/') return std::nullopt;
    return fs::path(found->pw_dir);
#endif
}

}  // namespace

RegistryFile::RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path RegistryFile::DefaultPath() {
    if (const char* file = NonEmptyEnv("VORLAN_REGISTRY")) return file;
    const fs::path inConfig = fs::path("vorlan") / "registry.reg";
    if (const std::optional<fs::path> config = FolderFromEnvironment("XDG_CONFIG_HOME")) return *config / inConfig;
#ifdef _WIN32
    if (const std::optional<fs::path> appData = FolderFromEnvironment("APPDATA")) return *appData / inConfig;
#endif
    if (const std::optional<fs::path> home = FolderFromEnvironment("HOME")) return *home / ".config" / inConfig;
    if (const std::optional<fs::path> home = HomeOfUser()) return *home / ".config" / inConfig;
    return {};  // not the folder the program runs in, which belongs to nobody's settings
}

// The file itself: a symbolic link is followed, so that the lock and the new file lie beside
// the file it names and the link stays in place.
fs::path RegistryFile::file() const { return ThroughLinks(path_); }

// Waits a little for a writer to finish, then reads the file as it stands: files are only ever
// swapped in whole.
RegistryFile::Reading RegistryFile::read() {
    Reading reading;
    if (path_.empty()) {
        reading.status = ERROR_FILE_NOT_FOUND;
        return reading;
    }
    const fs::path target = file();
    FileLock lock;
    if (std::error_code error; fs::is_directory(FolderOf(target), error)) {
        lock = locks_.take(LockPathOf(target), LockMode::Shared);
    }
    std::error_code error;
    try {
        switch (ReadWholeFile(target, reading.text, error)) {
            case FileRead::Missing: reading.status = ERROR_FILE_NOT_FOUND; break;
            case FileRead::Failed: reading.status = ERROR_ACCESS_DENIED; break;
            case FileRead::Read: reading.document = std::make_shared<RegeditDocument>(reading.text); break;
        }
    } catch (const std::bad_alloc&) {  // a file too big for this process reads as one that cannot be read
        reading = Reading();
        reading.status = ERROR_NOT_ENOUGH_MEMORY;
    }
    return reading;
}

// Lets `use` look at the file as the keys opened now see it: the batch's copy, the snapshot,
// or a fresh reading.
long RegistryFile::view(const std::function<long(const Document&)>& use) {
    if (pending_) return use(pending_->document);
    if (snapshot_) return snapshot_->status == ERROR_SUCCESS ? use(snapshot_->document) : snapshot_->status;
    const Reading reading = read();
    return reading.status == ERROR_SUCCESS ? use(reading.document) : reading.status;
}

// One change: kept in the batch while there is one, else written to the file at once.
// `done` sees the file as the change left it.
long RegistryFile::write(const Change& change, const std::function<void(const Document&)>& done) {
    if (pending_) {
        long status = ERROR_NOT_ENOUGH_MEMORY;  // unless the batch's copy has room for the change
        try {
            status = change(*pending_->document);
        } catch (const std::bad_alloc&) {
        }
        if (status == ERROR_SUCCESS) pending_->changes.push_back(change);
        if (status == ERROR_SUCCESS) done(pending_->document);
        return status;
    }
    const Written written = rewrite([&](const std::string& before, Document& document) {
        document = std::make_shared<RegeditDocument>(before);
        return change(*document);
    });
    if (written.status == ERROR_SUCCESS) done(written.document);
    return written.status;
}

// Every write reads the file afresh under the exclusive lock, so that values other processes
// wrote in between survive; `make` builds the new file from that text. The file is replaced
// only when its text changed. Without the lock nothing is written, and the failure names the
// lock file; nor is a file in an encoding the document cannot read.
RegistryFile::Written RegistryFile::rewrite(
    const std::function<long(const std::string& before, Document& after)>& make) {
    Written written;
    written.status = ERROR_ACCESS_DENIED;
    if (path_.empty()) {
        written.error = make_error_code(FileError::NoHomeFolder);
        return written;
    }
    written.file = file();
    if (!CreatePrivateFolder(FolderOf(written.file), written.error)) return written;
    const fs::path lockFile = LockPathOf(written.file);
    const FileLock lock = locks_.take(lockFile, LockMode::Exclusive);
    if (!lock.held()) {
        written.file = lockFile;
        written.error = lock.busy() ? make_error_code(FileError::LockedByAnother) : lock.error();
        return written;
    }
    try {
        std::string before;
        const FileRead read = ReadWholeFile(written.file, before, written.error);
        if (read == FileRead::Failed) return written;
        written.error.clear();
        written.status = make(before, written.document);
        if (written.status != ERROR_SUCCESS) return written;
        if (!written.document->readable()) {  // our lines would be mixed into text of another encoding
            written.status = ERROR_ACCESS_DENIED;
            written.error = make_error_code(FileError::UnknownEncoding);
            return written;
        }
        const std::string after = written.document->text();
        if (read == FileRead::Read && after == before) return written;
        written.error = ReplaceFile(written.file, after);
        if (written.error) written.status = ERROR_ACCESS_DENIED;
    } catch (const std::bad_alloc&) {  // the file, or what it would become, is too big for this process
        written.status = ERROR_NOT_ENOUGH_MEMORY;
        written.error = std::make_error_code(std::errc::not_enough_memory);
    }
    return written;
}

// The batch's writes go into the file as it stands now; when nobody changed it since the batch
// began, the batch's copy is that file already.
std::optional<WriteFailure> RegistryFile::commit() {
    if (!pending_) return std::nullopt;
    Pending pending = std::move(*pending_);
    pending_.reset();
    if (pending.changes.empty()) return std::nullopt;
    const Written written = rewrite([&](const std::string& before, Document& document) {
        if (pending.start.status != ERROR_ACCESS_DENIED && before == pending.start.text) {
            document = std::move(pending.document);
            return ERROR_SUCCESS;
        }
        document = std::make_shared<RegeditDocument>(before);
        for (const Change& change : pending.changes) change(*document);
        return ERROR_SUCCESS;
    });
    if (written.status == ERROR_SUCCESS) return std::nullopt;
    const std::error_code error = written.error ? written.error : std::make_error_code(std::errc::io_error);
    return WriteFailure{written.file, error.message()};
}

RegistryFile::Snapshot::Snapshot(RegistryFile& file) : file_(file) { file_.snapshot_ = file_.read(); }

RegistryFile::Snapshot::~Snapshot() { file_.snapshot_.reset(); }

RegistryFile::Batch::Batch(RegistryFile& file) : file_(file) {
    Reading start = file_.read();
    Document document = std::move(start.document);  // the batch needs only the start's text
    file_.pending_ = Pending{std::move(start), std::move(document), {}};
}

RegistryFile::Batch::~Batch() { file_.pending_.reset(); }

std::optional<WriteFailure> RegistryFile::Batch::commit() { return file_.commit(); }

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
    const std::optional<std::string> path = RegeditDocument::KeyPathOf(subKey);
    if (!path) return ERROR_FILE_NOT_FOUND;
    return view([&](const Document& document) {
        if (!document->hasKey(*path)) return ERROR_FILE_NOT_FOUND;
        *result = remember({*path, document, {}});
        return ERROR_SUCCESS;
    });
}

long RegistryFile::RegCreateKeyA(HKEY root, const std::string& subKey, HKEY* result) {
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    if (!result) return kErrorInvalidParameter;
    const std::optional<std::string> path = RegeditDocument::KeyPathOf(subKey);
    if (!path) return kErrorBadPathname;
    return write(
        [path = *path](RegeditDocument& file) {
            if (!file.hasKey(path)) file.addKey(path);
            return ERROR_SUCCESS;
        },
        [&](const Document& file) { *result = remember({*path, file, {}}); });
}

long RegistryFile::RegQueryValueExA(HKEY key, const std::string& name, uint32_t* type, uint8_t* data, uint32_t* size) {
    const OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (data && !size) return kErrorInvalidParameter;
    std::optional<RegistryValue> value;
    try {
        const auto written = open->written.find(RegeditDocument::LowerCase(name));
        value = written != open->written.end() ? written->second : open->file->valueOf(open->path, name);
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    if (!value) return ERROR_FILE_NOT_FOUND;
    const auto needed = static_cast<uint32_t>(value->data.size());
    if (type) *type = value->type;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) std::copy(value->data.begin(), value->data.end(), data);
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

long RegistryFile::RegSetValueExA(HKEY key, const std::string& name, uint32_t type, const uint8_t* data,
                                  uint32_t size) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!RegeditDocument::CanStoreName(name) || (!data && size > 0)) return kErrorInvalidParameter;
    const RegistryValue value{type, data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>()};
    return write(
        [path = open->path, name, value](RegeditDocument& file) {
            file.set(path, name, value);
            return ERROR_SUCCESS;
        },
        [&](const Document&) { open->written[RegeditDocument::LowerCase(name)] = value; });
}

long RegistryFile::RegDeleteValueA(HKEY key, const std::string& name) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    const long status = write(
        [path = open->path, name](RegeditDocument& file) {
            return file.remove(path, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
        },
        [](const Document&) {});
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
        open->written[RegeditDocument::LowerCase(name)] = std::nullopt;
    }
    return status;
}

long RegistryFile::RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return open_.erase(key) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vorlan
