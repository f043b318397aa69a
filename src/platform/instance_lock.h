// The previous-instance flag: whether another process of this program runs for this user.
// Every process holds a shared lock on one lock file for as long as it runs, so the flag
// never goes stale after a crash.
#pragma once

#include <filesystem>

#include "platform/file_lock.h"

namespace vorlan {

class InstanceLock {
public:
    // Joins the holders of the lock file, creating it (and its folder) when missing. An empty path
    // joins none and creates nothing: no other instance is seen.
    explicit InstanceLock(const std::filesystem::path& path);

    // Another process held the lock when this object was made.
    bool previousInstance() const { return previous_; }

private:
    bool previous_ = false;
    FileLock lock_;
};

}  // namespace vorlan
