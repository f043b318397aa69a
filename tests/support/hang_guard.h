// Ends the test process when it is still running after a bound, so that a call that blocks for
// good fails the test instead of hanging it.
#pragma once

#include <unistd.h>

namespace vorlan::testing {

class HangGuard {
public:
    explicit HangGuard(unsigned seconds) { ::alarm(seconds); }  // the alarm's default action ends the process
    ~HangGuard() { ::alarm(0); }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

}  // namespace vorlan::testing
