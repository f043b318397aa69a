#include "support/xvfb.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <sched.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/own_network.h"

namespace vorlan::testing {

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
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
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
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (auto found = run("xdotool", {"search", "--onlyvisible", "--name", title})) {
            const QString first = found->section('\n', 0, 0).trimmed();
            if (!first.isEmpty()) return first;
        }
        QThread::msleep(100);
    }
    return std::nullopt;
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

bool Xvfb::focus(const QString& window) const {
    if (!run("xdotool", {"windowfocus", window})) return false;
    QThread::msleep(100);  // the focus change reaches the program before the keys do
    return true;
}

bool Xvfb::waitForFocus(const QString& window, int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < timeoutMs) {
        if (run("xdotool", {"getwindowfocus"}).value_or(QString()).trimmed() == window) return true;
        QThread::msleep(50);
    }
    return false;
}

bool Xvfb::pressKey(const QString& window, const QString& key) const {
    return focus(window) && run("xdotool", {"key", key});
}

}  // namespace vorlan::testing
