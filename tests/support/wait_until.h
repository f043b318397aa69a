// How a test waits for what it checks: it polls the condition, up to a bound.
#pragma once

#include <QThread>

#include <chrono>
#include <functional>

namespace vorlan::testing {

// Bounds only: a loaded machine running sanitized programs stays well inside them, and only a
// test that fails waits them out.
inline constexpr int kGuardMilliseconds = 20000;
inline constexpr int kPollMilliseconds = 10;

// Whether the condition came to hold within the bound.
inline bool WaitUntil(const std::function<bool()>& done, int boundMilliseconds = kGuardMilliseconds,
                      int everyMilliseconds = kPollMilliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMilliseconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QThread::msleep(everyMilliseconds);
    }
    return true;
}

}  // namespace vorlan::testing
