/*
 * Opens a lock file and takes a shared or exclusive lock over the whole of it, through LockFileEx
 * on Windows and flock elsewhere, reported as one Outcome. Every FileLock comes from the private
 * constructor: without a patience it blocks until the lock is held, and with one it repeats
 * non-blocking tries until the time is up. The lock lasts as long as the open file, so release
 * ends both, and a lock that cannot be had leaves no file open. PatientLocks remembers the last
 * path that stayed busy, so the next take of that path does not wait again.
 */
#include "platform/file_lock.h"

#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#endif

#include "platform/regular_file.h"

namespace vorlan {
namespace {

// Busy means someone else holds a conflicting lock; Failed is any other error, whose code
// LastError gives.
enum class Outcome { Held, Busy, Failed };

#ifdef _WIN32

HANDLE AsHandle(intptr_t file) { return reinterpret_cast<HANDLE>(file); }

std::error_code LastError() { return std::error_code(static_cast<int>(GetLastError()), std::system_category()); }

intptr_t OpenLockFile(const std::filesystem::path& path, std::error_code& error) {
    // Never inherited: a lock must die with the process that took it.
    HANDLE file =
        CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        error = LastError();
        return -1;
    }
    return reinterpret_cast<intptr_t>(file);
}

void CloseLockFile(intptr_t file) { CloseHandle(AsHandle(file)); }

Outcome Lock(intptr_t file, LockMode mode, bool wait) {
    DWORD flags = (mode == LockMode::Exclusive ? LOCKFILE_EXCLUSIVE_LOCK : 0) | (wait ? 0 : LOCKFILE_FAIL_IMMEDIATELY);
    OVERLAPPED whole{};
    // A zero OVERLAPPED with both lengths at MAXDWORD locks from offset 0 over every byte the file
    // could ever hold.
    if (LockFileEx(AsHandle(file), flags, 0, MAXDWORD, MAXDWORD, &whole)) return Outcome::Held;
    return GetLastError() == ERROR_LOCK_VIOLATION ? Outcome::Busy : Outcome::Failed;
}

// LockFileEx cannot convert a lock, so the exclusive one goes first.
Outcome Share(intptr_t file) {
    OVERLAPPED whole{};
    if (!UnlockFileEx(AsHandle(file), 0, MAXDWORD, MAXDWORD, &whole)) return Outcome::Failed;
    return Lock(file, LockMode::Shared, true);
}

#else

// Close-on-exec: a lock must die with the process that took it, not live on in its children.
// Whatever else stands at the path is no lock of ours, and is never waited on.
intptr_t OpenLockFile(const std::filesystem::path& path, std::error_code& error) {
    return OpenRegularFile(path, FileOpen::ReadWriteCreate, error);
}

void CloseLockFile(intptr_t file) { ::close(static_cast<int>(file)); }

std::error_code LastError() { return SystemError(); }

Outcome Lock(intptr_t file, LockMode mode, bool wait) {
    const int operation = (mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) | (wait ? 0 : LOCK_NB);
    int result = 0;
    do {
        result = ::flock(static_cast<int>(file), operation);
    } while (result != 0 && errno == EINTR);
    if (result == 0) return Outcome::Held;
    return errno == EWOULDBLOCK ? Outcome::Busy : Outcome::Failed;
}

// flock converts a held lock in place.
Outcome Share(intptr_t file) { return Lock(file, LockMode::Shared, true); }

#endif

// The platforms offer no timed lock: ask again and again until the time is up.
Outcome LockWithin(intptr_t file, LockMode mode, std::chrono::milliseconds patience) {
    constexpr auto kPause = std::chrono::milliseconds(10);
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        const Outcome outcome = Lock(file, mode, false);
        // The deadline is checked after each try, so a patience of zero (TryLock) makes exactly
        // one non-blocking try.
        if (outcome != Outcome::Busy || std::chrono::steady_clock::now() >= deadline) return outcome;
        std::this_thread::sleep_for(kPause);
    }
}

}  // namespace

FileLock::FileLock(const std::filesystem::path& path, LockMode mode) : FileLock(path, mode, std::nullopt) {}

FileLock FileLock::TryLock(const std::filesystem::path& path, LockMode mode) {
    return FileLock(path, mode, std::chrono::milliseconds(0));
}

FileLock FileLock::WaitFor(const std::filesystem::path& path, LockMode mode, std::chrono::milliseconds patience) {
    return FileLock(path, mode, patience);
}

FileLock::FileLock(const std::filesystem::path& path, LockMode mode,
                   std::optional<std::chrono::milliseconds> patience) {
    file_ = OpenLockFile(path, error_);
    if (file_ == -1) return;
    const Outcome outcome = patience ? LockWithin(file_, mode, *patience) : Lock(file_, mode, true);
    if (outcome == Outcome::Held) {
        state_ = State::Held;
        return;
    }
    // The reason is taken before release closes the file, and Busy is set after release, because
    // release resets the state to None.
    const std::error_code why = LastError();
    release();
    if (outcome == Outcome::Busy)
        state_ = State::Busy;
    else
        error_ = why;
}

FileLock::~FileLock() { release(); }

// The moved-from lock is left at -1 and State::None, so its destructor closes nothing.
FileLock::FileLock(FileLock&& other) noexcept
    : file_(std::exchange(other.file_, -1)),
      state_(std::exchange(other.state_, State::None)),
      error_(std::exchange(other.error_, {})) {}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
    if (this != &other) {
        // Whatever this lock held is let go before it takes over the other's file.
        release();
        file_ = std::exchange(other.file_, -1);
        state_ = std::exchange(other.state_, State::None);
        error_ = std::exchange(other.error_, {});
    }
    return *this;
}

bool FileLock::share() {
    if (!held()) return false;
    if (Share(file_) == Outcome::Held) return true;
    // A share that fails drops the lock entirely instead of leaving it exclusive.
    release();
    return false;
}

// Closing the file lets go of its lock.
void FileLock::release() {
    if (file_ != -1) CloseLockFile(file_);
    file_ = -1;
    state_ = State::None;
}

FileLock PatientLocks::take(const std::filesystem::path& path, LockMode mode) {
    // If path A stays busy for the whole patience, stuck_ becomes A; the next take of A tries once
    // without waiting, and stuck_ is cleared as soon as a take of A is not busy.
    const bool stuck = stuck_ == path;
    FileLock lock = FileLock::WaitFor(path, mode, stuck ? std::chrono::milliseconds(0) : patience_);
    if (lock.busy())
        stuck_ = path;
    else if (stuck)
        stuck_.reset();
    return lock;
}

bool CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error) {
    error.clear();
    // An empty path and any folder that already exists succeed at once, and an existing folder
    // keeps its permissions.
    if (folder.empty() || std::filesystem::is_directory(folder, error)) return true;
    // Only a root is its own parent: reaching one that is not a directory ends the climb with an
    // error.
    if (folder.parent_path() == folder) {
        if (!error) error = std::make_error_code(std::errc::no_such_file_or_directory);
        return false;
    }
    // Missing ancestors are made first, from the top down, each by this same call.
    if (!CreatePrivateFolder(folder.parent_path(), error)) return false;
    if (!std::filesystem::create_directory(folder, error)) {
        std::error_code made = error;
        if (std::filesystem::is_directory(folder, made)) {  // another process made it first
            error.clear();
            return true;
        }
        if (!error || error == std::errc::file_exists)  // a file stands in its place
            error = std::make_error_code(std::errc::not_a_directory);
        return false;
    }
    // Every folder made here, missing ancestors included, gets owner read, write and search only,
    // replacing whatever mode it was created with.
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all, std::filesystem::perm_options::replace,
                                 error);
    return !error;
}

}  // namespace vorlan
