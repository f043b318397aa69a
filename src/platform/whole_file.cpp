#include "platform/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <system_error>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "platform/regular_file.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;

#ifdef _WIN32

int CreateNewFile(const fs::path& path, fs::perms mode) {
    const int file =
        _wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    std::error_code ignored;  // only the read-only flag can be kept here
    if (file >= 0) fs::permissions(path, mode, ignored);
    return file;
}

int ReadSome(int file, char* bytes, size_t size) {
    return _read(file, bytes, static_cast<unsigned>(std::min<size_t>(size, INT_MAX)));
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
bool SystemLetsUsWrite(const fs::path& path) { return _waccess(path.c_str(), 2) == 0; }

#else

int CreateNewFile(const fs::path& path, fs::perms mode) {
    const int file = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (file >= 0 && ::fchmod(file, static_cast<mode_t>(mode)) != 0) {  // whatever the umask
        ::close(file);
        return -1;
    }
    return file;
}

ssize_t ReadSome(int file, char* bytes, size_t size) {
    ssize_t read = 0;
    do {
        read = ::read(file, bytes, size);
    } while (read < 0 && errno == EINTR);
    return read;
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

// As this process's effective user and groups, read-only mounts and access lists included.
bool SystemLetsUsWrite(const fs::path& path) { return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0; }

#endif

constexpr fs::perms kNewFileMode = fs::perms::owner_read | fs::perms::owner_write;
constexpr fs::perms kAnyWrite = fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;

// The mode the new file takes: the old file's, or private for a file that was not there. A file
// that is no regular file, or that the user made read-only, is not replaced. The superuser passes
// every permission check, so a mode that lets nobody write is read-only whoever we are.
std::error_code ModeToKeep(const fs::path& path, fs::perms& mode) {
    std::error_code error;
    const fs::file_status old = fs::status(path, error);
    if (old.type() == fs::file_type::not_found) {
        mode = kNewFileMode;
        return {};
    }
    if (error) return error;
    if (const std::error_code kind = WhyNotAPlainFile(old.type())) return kind;
    errno = 0;
    if (!SystemLetsUsWrite(path)) return SystemError();
    if ((old.permissions() & kAnyWrite) == fs::perms::none) return std::make_error_code(std::errc::permission_denied);
    mode = old.permissions() & fs::perms::all;
    return {};
}

}  // namespace

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

fs::path LockPathOf(const fs::path& file) { return fs::path(file) += ".lock"; }

fs::path ThroughLinks(fs::path path) {
    constexpr int kMostLinks = 40;  // as many as the system follows before it calls it a loop
    std::error_code error;
    for (int link = 0; link < kMostLinks && fs::is_symlink(path, error); ++link) {
        const fs::path target = fs::read_symlink(path, error);
        if (error) break;
        path = target.is_absolute() ? target : FolderOf(path) / target;
    }
    return path;
}

FileRead ReadWholeFile(const fs::path& path, std::string& text, std::error_code& error) {
    const int file = OpenRegularFile(path, FileOpen::Read, error);
    if (file < 0) {
        std::error_code looking;
        const bool exists = fs::exists(path, looking);
        return exists || looking ? FileRead::Failed : FileRead::Missing;
    }
    std::string bytes;
    char chunk[1 << 16];
    for (;;) {
        errno = 0;
        const auto read = ReadSome(file, chunk, sizeof chunk);
        if (read < 0) error = SystemError();
        if (read <= 0) break;
        bytes.append(chunk, static_cast<size_t>(read));
    }
    CloseFile(file);
    if (error) return FileRead::Failed;
    text = std::move(bytes);
    return FileRead::Read;
}

// The caller holds the exclusive lock: the temporary file's name is the same for every writer.
std::error_code ReplaceFile(const fs::path& path, std::string_view contents) {
    fs::perms mode{};
    if (const std::error_code refused = ModeToKeep(path, mode)) return refused;
    const fs::path temporary = fs::path(path) += ".tmp";
    errno = 0;
    std::error_code error;
    fs::remove(temporary, error);  // left by a writer that died
    const int file = CreateNewFile(temporary, mode);
    if (file < 0) return SystemError();
    if (!WriteAll(file, contents) || !FlushToDisk(file)) error = SystemError();
    if (!CloseFile(file) && !error) error = SystemError();
    if (!error) fs::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        fs::remove(temporary, ignored);
        return error;
    }
    FlushFolder(FolderOf(path));
    return {};
}

}  // namespace vorlan
