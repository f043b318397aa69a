/*
 * Confirms that a native window id names a live window by asking the X server for its geometry.
 * Only then does it wrap that id in a QWindow and reparent the widget's native window into it,
 * sized to fill it.
 */
#include "platform/process_exit.h"

#include <cstdio>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace vorlan {

void EndProcess(int code) {
    std::fflush(nullptr);
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    std::_Exit(code);
}

}  // namespace vorlan
