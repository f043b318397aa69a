#include "support/xvfb.h"

#include <poll.h>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "support/own_network.h"
#include "support/wait_until.h"

namespace vorlan::testing {

namespace {

using Clock = std::chrono::steady_clock;

// A connection of the test's own to the server, for what the X tools cannot do.
class XConnection {
public:
    explicit XConnection(const QString& display) : x_(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {
        if (!xcb_connection_has_error(x_)) root_ = xcb_setup_roots_iterator(xcb_get_setup(x_)).data->root;
    }
    ~XConnection() { xcb_disconnect(x_); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    bool ok() const { return root_ != XCB_NONE; }

    xcb_atom_t Atom(const char* name) const {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(x_, xcb_intern_atom(x_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return atom;
    }

    // Whether the window's protocols name this one.
    bool Speaks(xcb_window_t window, xcb_atom_t protocol) const {
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            x_, xcb_get_property(x_, 0, window, Atom("WM_PROTOCOLS"), XCB_ATOM_ATOM, 0, 32), nullptr);
        bool speaks = false;
        if (reply && reply->format == 32) {
            const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
            for (int i = 0; i < xcb_get_property_value_length(reply) / 4; ++i) speaks = speaks || atoms[i] == protocol;
        }
        std::free(reply);
        return speaks;
    }

    bool Select(xcb_window_t window, uint32_t events) const {
        xcb_generic_error_t* error =
            xcb_request_check(x_, xcb_change_window_attributes_checked(x_, window, XCB_CW_EVENT_MASK, &events));
        std::free(error);
        return error == nullptr;
    }

    xcb_window_t Focus() const {
        xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x_, xcb_get_input_focus(x_), nullptr);
        const xcb_window_t focus = reply ? reply->focus : xcb_window_t{XCB_NONE};
        std::free(reply);
        return focus;
    }

    // Pings the window as a window manager does and waits for its program to answer on the root,
    // up to the deadline; false when the window goes first or no answer comes.
    bool Ping(xcb_window_t window, xcb_atom_t ping, uint32_t stamp, Clock::time_point deadline) const {
        xcb_client_message_event_t message = {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = Atom("WM_PROTOCOLS");
        message.data.data32[0] = ping;
        message.data.data32[1] = stamp;
        message.data.data32[2] = window;
        xcb_generic_error_t* error = xcb_request_check(
            x_,
            xcb_send_event_checked(x_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message)));
        std::free(error);
        if (error) return false;
        for (;;) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(x_)) {
                const int type = event->response_type & 0x7f;
                const auto* answer = reinterpret_cast<const xcb_client_message_event_t*>(event);
                const bool answered = type == XCB_CLIENT_MESSAGE && answer->window == root_ &&
                                      answer->data.data32[0] == ping && answer->data.data32[1] == stamp;
                const bool gone = (type == XCB_UNMAP_NOTIFY &&
                                   reinterpret_cast<const xcb_unmap_notify_event_t*>(event)->window == window) ||
                                  (type == XCB_DESTROY_NOTIFY &&
                                   reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window == window);
                std::free(event);
                if (answered) return true;
                if (gone) return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0 || xcb_connection_has_error(x_)) return false;
            pollfd ready{xcb_get_file_descriptor(x_), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left));
        }
    }

    xcb_window_t root() const { return root_; }

private:
    xcb_connection_t* x_;
    xcb_window_t root_ = XCB_NONE;
};

}  // namespace

Xvfb::Xvfb(int width, int height, const std::vector<std::string>& arguments, int depth)
    : width_(width), height_(height) {
    int ready[2];
    if (pipe(ready) != 0) return;
    // -noreset keeps the desktop picture when the last client leaves.
    std::vector<std::string> words = {"Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                                      std::to_string(width) + "x" + std::to_string(height) + "x" + std::to_string(depth),
                                      "-noreset", "-nolisten", "tcp"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const int machineNetwork = MachineNetwork();
    pid_ = fork();
    if (pid_ == 0) {
        prctl(PR_SET_PDEATHSIG, SIGTERM);  // a test that crashes takes its server with it
        // A test in a network of its own keeps its server in the machine's, where display numbers
        // are handed out; its programs reach the server through the socket file all the same.
        if (machineNetwork >= 0 && setns(machineNetwork, CLONE_NEWNET) != 0) _exit(126);
        close(ready[0]);
        execvp("Xvfb", argv.data());
        _exit(127);
    }
    close(ready[1]);
    char text[16] = {};
    ssize_t got = 0;
    while (got < static_cast<ssize_t>(sizeof text) - 1) {
        const ssize_t n = read(ready[0], text + got, sizeof text - 1 - got);
        if (n <= 0 || text[got + n - 1] == '\n') {
            got += n > 0 ? n : 0;
            break;
        }
        got += n;
    }
    close(ready[0]);
    if (got > 0) display_ = std::atoi(text);
}

Xvfb::~Xvfb() {
    if (pid_ <= 0) return;
    // A server that ended early, or lost the socket file its clients reach it by, leaves its display
    // to the next one started: the test's programs may have met another test's server. Say so.
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        const bool signalled = WIFSIGNALED(status);
        std::fprintf(stderr, "Xvfb %s ended before its test did: %s %d\n", qPrintable(display()),
                     signalled ? "signal" : "status", signalled ? WTERMSIG(status) : WEXITSTATUS(status));
        return;
    }
    const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display_);
    if (display_ >= 0 && access(socket.c_str(), F_OK) != 0)
        std::fprintf(stderr, "Xvfb %s lost its socket file %s\n", qPrintable(display()), socket.c_str());
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

QProcessEnvironment Xvfb::environment() const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", display());
    environment.insert("QT_QPA_PLATFORM", "xcb");
    return environment;
}

std::optional<QString> Xvfb::run(const QString& program, const QStringList& arguments, int timeoutMs) const {
    QProcess process;
    process.setProcessEnvironment(environment());
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

std::optional<QString> Xvfb::waitForWindow(const QString& title, int timeoutMs) const {
    std::optional<QString> first;
    WaitUntil(
        [&] {
            const QString found = run("xdotool", {"search", "--onlyvisible", "--name", title}).value_or(QString());
            if (!found.trimmed().isEmpty()) first = found.section('\n', 0, 0).trimmed();
            return first.has_value();
        },
        timeoutMs, 100);
    return first;
}

std::optional<Xvfb::Geometry> Xvfb::geometry(const QString& window) const { return windowInfo({"-id", window}); }

std::optional<Xvfb::Geometry> Xvfb::rootGeometry() const { return windowInfo({"-root"}); }

std::optional<Xvfb::Geometry> Xvfb::windowInfo(const QStringList& which) const {
    const auto info = run("xwininfo", which);
    if (!info) return std::nullopt;
    auto field = [&](const char* name) {
        const QRegularExpression pattern(QStringLiteral("%1:\\s+(-?\\d+)").arg(QRegularExpression::escape(name)));
        return pattern.match(*info).captured(1).toInt();
    };
    return Geometry{field("Absolute upper-left X"), field("Absolute upper-left Y"), field("Width"), field("Height")};
}

bool Xvfb::waitForWindowGone(const QString& title, int timeoutMs) const {
    return WaitUntil(
        [&] {
            // xdotool fails when it finds nothing.
            return run("xdotool", {"search", "--onlyvisible", "--name", title}).value_or(QString()).trimmed().isEmpty();
        },
        timeoutMs, 50);
}

bool Xvfb::waitForEventsHandled(const QString& window, int timeoutMs) const {
    const XConnection x(display());
    const auto id = static_cast<xcb_window_t>(window.toULong(nullptr, 0));
    if (!x.ok() || id == XCB_NONE) return false;
    const xcb_atom_t ping = x.Atom("_NET_WM_PING");
    if (!x.Speaks(id, ping)) return false;
    // The answer comes to the root's structure listeners; the window's own tell when it goes.
    if (!x.Select(x.root(), XCB_EVENT_MASK_STRUCTURE_NOTIFY) || !x.Select(id, XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return false;
    // The first answer leaves the program's event loop turn it came in; what that turn passed on to
    // the program's windows (a key, a move) is handled before the second answer can leave.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const auto stamp = static_cast<uint32_t>(Clock::now().time_since_epoch().count());
    return x.Ping(id, ping, stamp, deadline) && x.Ping(id, ping, stamp + 1, deadline);
}

bool Xvfb::focus(const QString& window) const {
    if (!run("xdotool", {"windowfocus", window})) return false;
    waitForEventsHandled(window);  // the focus change reaches the program before the keys do
    return true;
}

bool Xvfb::waitForFocus(const QString& window, int timeoutMs) const {
    const XConnection x(display());
    const auto id = static_cast<xcb_window_t>(window.toULong(nullptr, 0));
    QElapsedTimer clock;
    clock.start();
    while (x.ok() && x.Focus() != id) {
        if (clock.elapsed() >= timeoutMs) return false;
        QThread::msleep(20);
    }
    return x.ok() && waitForEventsHandled(window, static_cast<int>(std::max<qint64>(timeoutMs - clock.elapsed(), 1)));
}

bool Xvfb::pressKey(const QString& window, const QString& key) const {
    return focus(window) && run("xdotool", {"key", key});
}

}  // namespace vorlan::testing
