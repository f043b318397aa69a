// A failure the program goes on after is logged, not lost: one line that says
// what failed and why.
#pragma once

#include <QtGlobal>
#include <exception>

namespace vorlan {

inline void LogFailure(const char* what, const char* why) {
    qWarning("%s failed: %s", what, why);
}

inline void LogFailure(const char* what, const std::exception& failure) {
    LogFailure(what, failure.what());
}

}  // namespace vorlan
