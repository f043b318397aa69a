/*
 * Two timers share one check: Start runs the repeating one, and Soon arms a zero-delay single shot
 * only when none is pending, so a burst of signs brings one run.
 */
#include "platform/check_timer.h"

#include <utility>

namespace vorlan {

CheckTimer::CheckTimer(int everyMs, std::function<void()> check) : check_(std::move(check)) {
    every_.setInterval(everyMs);
    connect(&every_, &QTimer::timeout, this, [this] { check_(); });
    soon_.setSingleShot(true);
    soon_.setInterval(0);
    connect(&soon_, &QTimer::timeout, this, [this] { check_(); });
}

void CheckTimer::Stop() {
    every_.stop();
    soon_.stop();
}

void CheckTimer::Soon() {
    if (!soon_.isActive()) soon_.start();
}

}  // namespace vorlan
