// A step of a tick, of the unload or of a datagram's handling that fails is
// skipped, so the next one runs; the failure is logged, not lost.
#pragma once

#include <exception>

#include "platform/failure_log.h"

namespace vorlan {

template <typename Step>
void Attempt(const char* what, Step&& step) {
    try {
        step();
    } catch (const std::exception& failure) {
        LogFailure(what, failure);
    }
}

}  // namespace vorlan
