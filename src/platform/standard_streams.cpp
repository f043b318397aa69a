/*
 * Fills each closed standard descriptor with the null device.
 */
#include "platform/standard_streams.h"

#ifndef _WIN32
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#endif

namespace vorlan {

void OpenStandardStreams() {
#ifndef _WIN32
    for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
        // Left alone unless fcntl finds it closed (EBADF).
        if (::fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one.
        const int opened = ::open("/dev/null", stream == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        // A descriptor on another number is not kept.
        if (opened >= 0 && opened != stream) ::close(opened);
    }
#endif
}

}  // namespace vorlan
