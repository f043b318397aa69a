// Advisory locks on lock files, shared by the processes of one user.
// A lock lasts as long as its object, and never longer than its process.
#pragma once

#include <cstdint>
#include <filesystem>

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

    ~FileLock();
    FileLock(FileLock&& other) noexcept;
    FileLock& operator=(FileLock&& other) noexcept;
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return state_ == State::Held; }
    // The lock was refused because another holds it; false when the lock file could not be opened.
    bool busy() const { return state_ == State::Busy; }

    // Turns a held exclusive lock into a shared one. Platforms may let go for an instant in between.
    bool share();

private:
    enum class State { None, Held, Busy };

    FileLock(const std::filesystem::path& path, LockMode mode, bool wait);
    void release();

    intptr_t file_ = -1;  // a descriptor, or a Windows handle
    State state_ = State::None;
};

// Creates a folder and its missing parents, each new one open to its owner only (0700).
bool CreatePrivateFolder(const std::filesystem::path& folder);

}  // namespace vorlan
