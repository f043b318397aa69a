// Advisory locks on lock files, shared by the processes of one user.
// A lock lasts as long as its object, and never longer than its process.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <system_error>

namespace vorlan {

enum class LockMode { Shared, Exclusive };

class FileLock {
public:
    // Holds nothing.
    FileLock() = default;
    // Waits for the lock. The lock file is created (mode 0600) when missing.
    FileLock(const std::filesystem::path& path, LockMode mode);
    // Gives up at once when another holds a conflicting lock (then busy()).
    static FileLock TryLock(const std::filesystem::path& path, LockMode mode);
    // Gives up when another still holds a conflicting lock after `patience` (then busy()).
    static FileLock WaitFor(const std::filesystem::path& path, LockMode mode, std::chrono::milliseconds patience);

    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return state_ == State::Held; }
    // The lock was refused because another holds it; false when the lock file could not be opened.
    bool busy() const { return state_ == State::Busy; }
    // Why the lock file could not be opened or locked; empty while held or busy.
    std::error_code error() const { return error_; }

    // Turns a held exclusive lock into a shared one. Platforms may let go for an instant in between.
    bool share();

private:
    enum class State { None, Held, Busy };

    // Without patience it waits as long as it takes.
    FileLock(const std::filesystem::path& path, LockMode mode, std::optional<std::chrono::milliseconds> patience);
    void release();

    intptr_t file_ = -1;  // a descriptor, or a Windows handle
    State state_ = State::None;
    std::error_code error_;
};

// Takes locks for one owner with a bounded patience. A lock that another still holds after the whole
// patience counts as stuck: later attempts at it do not wait again but try once, until one finds it free.
class PatientLocks {
public:
    explicit PatientLocks(std::chrono::milliseconds patience) : patience_(patience) {}

    FileLock take(const std::filesystem::path& path, LockMode mode);

private:
    std::chrono::milliseconds patience_;
    std::optional<std::filesystem::path> stuck_;
};

// Creates a folder and its missing parents, each new one open to its owner only (0700).
// On failure `error` holds the system's reason.
bool CreatePrivateFolder(const std::filesystem::path& folder, std::error_code& error);

}  // namespace vorlan
