#include "platform/instance_lock.h"

#include <chrono>
#include <thread>
#include <utility>

namespace vorlan {
namespace {

// Another process may hold the lock exclusively for the instant of its own start.
constexpr int kShareAttempts = 100;
constexpr std::chrono::milliseconds kShareRetryPause{10};

FileLock ShareWithOthers(const std::filesystem::path& path) {
    FileLock lock = FileLock::TryLock(path, LockMode::Shared);
    for (int attempt = 1; attempt < kShareAttempts && lock.busy(); ++attempt) {
        std::this_thread::sleep_for(kShareRetryPause);
        lock = FileLock::TryLock(path, LockMode::Shared);
    }
    return lock;
}

}  // namespace

// Only a process that finds nobody holding the lock can take it exclusively; it then shares
// it, so that the next process finds it held.
InstanceLock::InstanceLock(const std::filesystem::path& path) {
    if (path.empty()) return;
    std::error_code ignored;  // a lock file that cannot be made is refused just below
    CreatePrivateFolder(path.parent_path(), ignored);
    FileLock alone = FileLock::TryLock(path, LockMode::Exclusive);
    if (alone.held()) {
        alone.share();
        lock_ = std::move(alone);
        return;
    }
    previous_ = alone.busy();
    if (previous_) lock_ = ShareWithOthers(path);
}

}  // namespace vorlan
