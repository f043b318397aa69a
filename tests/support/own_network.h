// A network of the test process's own: a fresh network namespace with only its loopback, up.
// The programs and helpers the test starts live in it too (its X server does not, see
// MachineNetwork), so tests that bind the same fixed port (every saver binds the partner port)
// run side by side, and nothing outside (another test, another checkout's tests, a real partner)
// sends to them.
#pragma once

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace vorlan::testing {

// The variable ctest sets on the tests it runs this way.
inline constexpr char kOwnNetworkVariable[] = "VORLAN_OWN_NETWORK";
// The handle (file descriptor) of the machine's network, kept open once the process has left it.
inline constexpr char kMachineNetworkVariable[] = "VORLAN_MACHINE_NETWORK";

// Moves this process into a network namespace of its own and brings its loopback up. Needs root
// (CAP_SYS_ADMIN); call it before the process starts any thread or child.
inline bool EnterOwnNetwork() {
    const int machine = ::open("/proc/self/ns/net", O_RDONLY | O_CLOEXEC);
    if (machine < 0 || ::unshare(CLONE_NEWNET) != 0) return false;
    ::setenv(kMachineNetworkVariable, std::to_string(machine).c_str(), 1);
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return false;
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(socket, SIOCGIFFLAGS, &loopback) == 0;
    loopback.ifr_flags = static_cast<short>(loopback.ifr_flags | IFF_UP);
    up = up && ::ioctl(socket, SIOCSIFFLAGS, &loopback) == 0;
    ::close(socket);
    return up;
}

// The handle of the network the process started in, when it has left it for one of its own; -1
// when it has not. X servers belong there: their display numbers are handed out among the servers
// of one network (by their abstract sockets), while every network reaches them through the socket
// file the number names.
inline int MachineNetwork() {
    const char* handle = std::getenv(kMachineNetworkVariable);
    return handle ? std::atoi(handle) : -1;
}

// Enters a network of its own when ctest asks for it; false, and says why, when it cannot.
inline bool EnterOwnNetworkWhenAsked() {
    const char* asked = std::getenv(kOwnNetworkVariable);
    if (!asked || std::strcmp(asked, "1") != 0) return true;
    if (EnterOwnNetwork()) return true;
    std::fprintf(stderr, "%s=1, but no network namespace of its own could be made: %s\n", kOwnNetworkVariable,
                 std::strerror(errno));
    return false;
}

}  // namespace vorlan::testing
