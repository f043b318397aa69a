/*
 * Opens a path only when a regular file stands there, and gives the program's own reasons for a
 * refusal as error codes beside the system's. OpenRegularFile looks at the path, opens it with the
 * platform's Open, then looks again at what the descriptor refers to. It closes the descriptor
 * when either look finds a folder or anything but a regular file. KindTrouble turns a look into
 * the reason WhyNotAPlainFile gives.
 */
#include "platform/regular_file.h"

#include <cerrno>
#include <string>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vorlan {
namespace {

class FileErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "vorlan file"; }
    std::string message(int error) const override {
        switch (static_cast<FileError>(error)) {
            case FileError::NotARegularFile: return "Not a regular file";
            case FileError::LockedByAnother: return "Held by another process";
            case FileError::UnknownEncoding: return "Not in an encoding this program can read";
            case FileError::NoHomeFolder: return "No home folder to keep it in";
        }
        return "Unknown file error";
    }
};

#ifdef _WIN32

using Status = struct _stat64;
bool Look(const std::filesystem::path& path, Status& status) { return _wstat64(path.c_str(), &status) == 0; }
bool LookAt(int file, Status& status) { return _fstat64(file, &status) == 0; }
bool IsDirectory(const Status& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
bool IsRegular(const Status& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
void Close(int file) { _close(file); }

int Open(const std::filesystem::path& path, FileOpen how) {
    const int access = how == FileOpen::Read ? _O_RDONLY : _O_RDWR | _O_CREAT;
    // _O_BINARY keeps the bytes as they are, with no line-end translation; _O_NOINHERIT keeps the
    // handle from programs this process starts.
    return _wopen(path.c_str(), access | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

#else

using Status = struct stat;
bool Look(const std::filesystem::path& path, Status& status) { return ::stat(path.c_str(), &status) == 0; }
bool LookAt(int file, Status& status) { return ::fstat(file, &status) == 0; }
bool IsDirectory(const Status& status) { return S_ISDIR(status.st_mode); }
bool IsRegular(const Status& status) { return S_ISREG(status.st_mode); }
void Close(int file) { ::close(file); }

// Never waits to open: a FIFO would wait for a writer, a terminal for its line. Reads and writes of a
// regular file are not changed by it.
int Open(const std::filesystem::path& path, FileOpen how) {
    const int access = how == FileOpen::Read ? O_RDONLY : O_RDWR | O_CREAT;
    // O_CLOEXEC keeps the descriptor from programs started later; the 0600 mode counts only when
    // O_CREAT makes the file.
    return ::open(path.c_str(), access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
}

#endif

// Reduces a mode to directory, regular or unknown, so any other kind, such as a FIFO, device or
// socket, comes back as NotARegularFile.
std::error_code KindTrouble(const Status& status) {
    using std::filesystem::file_type;
    return WhyNotAPlainFile(IsDirectory(status) ? file_type::directory
                            : IsRegular(status) ? file_type::regular
                                                : file_type::unknown);
}

}  // namespace

std::error_code make_error_code(FileError error) {
    static const FileErrorCategory category;
    return {static_cast<int>(error), category};
}

std::error_code WhyNotAPlainFile(std::filesystem::file_type type) {
    using std::filesystem::file_type;
    if (type == file_type::directory) return std::make_error_code(std::errc::is_a_directory);
    if (type == file_type::regular || type == file_type::not_found) return {};
    return FileError::NotARegularFile;
}

int OpenRegularFile(const std::filesystem::path& path, FileOpen how, std::error_code& error) {
    error.clear();
    // A look first, so that nothing else is even opened: opening a device may already act on it.
    if (Status before{}; Look(path, before) && (error = KindTrouble(before))) return -1;
    // A failed look is no refusal: with nothing there, a ReadWriteCreate open makes the file and a
    // Read open reports no_such_file_or_directory. errno is cleared so that SystemError reads only
    // what Open sets.
    errno = 0;
    const int file = Open(path, how);
    if (file < 0) {
        error = SystemError();
        return -1;
    }
    // Something else may have been swapped in since the look.
    Status opened{};
    // This looks at the descriptor, not the path, so it sees exactly what was opened.
    if (!LookAt(file, opened)) error = SystemError();
    if (!error) error = KindTrouble(opened);
    if (!error) return file;
    // Closed on every refusal, so a -1 result leaves no descriptor open.
    Close(file);
    return -1;
}

// errno of zero means a call failed without saying why; EIO then stands as the reason, so the code
// never reads as success.
std::error_code SystemError() { return std::error_code(errno != 0 ? errno : EIO, std::generic_category()); }

}  // namespace vorlan
