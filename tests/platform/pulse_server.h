// A PulseAudio server of a test's own, whose one sink plays into nothing, and the helpers
// that watch it. It runs in a fresh folder (its socket, home and runtime files there), so
// tests can run side by side, and it goes with the object.
//
// The sink is a pipe sink kept in time by the system clock, writing into a FIFO nobody reads.
// A null sink would do the same, but in its first seconds it renders in blocks of two
// seconds, so a stream's played time would stand still that long.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>
#include <QThread>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/wait_until.h"

namespace vorlan::testing {

// The bounds are guards only: a server or a helper that hangs fails the test instead of holding it.

inline void Stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    process.terminate();
    if (!process.waitForFinished(kGuardMilliseconds)) {
        process.kill();
        process.waitForFinished(kGuardMilliseconds);
    }
}

class PulseServer {
public:
    static constexpr char kSink[] = "vorlan_test";

    PulseServer() {
        std::filesystem::create_directories(dir_ / "run");
        std::filesystem::create_directories(dir_ / "home");
        WriteFile(dir_ / "server.pa",
                  "load-module module-pipe-sink sink_name=" + std::string(kSink) + " file=" +
                      (dir_ / "sink.fifo").string() + " use_system_clock_for_timing=yes\n" +
                      "load-module module-native-protocol-unix auth-anonymous=1 socket=" + socket().string() + "\n" +
                      "set-default-sink " + kSink + "\n");
        WriteFile(dir_ / "client.conf", "autospawn = no\n");
        ready_ = startDaemon();
    }
    ~PulseServer() { Stop(daemon_); }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool ready() const { return ready_; }
    std::string log() const { return ReadFile(dir_ / "server.log"); }

    // What a client needs to reach this server and no other.
    QProcessEnvironment clientEnvironment() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + socket().string()));
        environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString((dir_ / "client.conf").string()));
        environment.insert("HOME", QString::fromStdString((dir_ / "home").string()));
        return environment;
    }

    // For a client that must find no server at all.
    static QProcessEnvironment ClientEnvironmentWithoutServer(const std::filesystem::path& folder) {
        WriteFile(folder / "client.conf", "autospawn = no\n");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("PULSE_SERVER", QString::fromStdString("unix:" + (folder / "no-server").string()));
        environment.insert("PULSE_CLIENTCONFIG", QString::fromStdString((folder / "client.conf").string()));
        environment.insert("HOME", QString::fromStdString(folder.string()));
        return environment;
    }

    // Runs pactl against this server; its output, or nothing when it failed.
    std::optional<std::string> pactl(const QStringList& arguments) const {
        QProcess process;
        process.setProcessEnvironment(clientEnvironment());
        process.start("pactl", arguments);
        if (!process.waitForFinished(kGuardMilliseconds) || process.exitStatus() != QProcess::NormalExit ||
            process.exitCode() != 0)
            return std::nullopt;
        return process.readAllStandardOutput().toStdString();
    }

    // The indexes of the streams that play into the server now.
    std::vector<std::string> sinkInputs() const { return FirstColumn(pactl({"list", "short", "sink-inputs"})); }

    // Waits for the streams to be these; the server may still be handling a client's last words.
    std::vector<std::string> sinkInputsOnceSettledAt(size_t count) const {
        std::vector<std::string> now;
        WaitUntil([&] { return (now = sinkInputs()).size() == count; });
        return now;
    }

private:
    std::filesystem::path socket() const { return dir_ / "run" / "native"; }

    bool startDaemon() {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", QString::fromStdString((dir_ / "home").string()));
        environment.insert("XDG_RUNTIME_DIR", QString::fromStdString((dir_ / "run").string()));
        environment.insert("PULSE_RUNTIME_PATH", QString::fromStdString((dir_ / "run").string()));
        environment.insert("PULSE_STATE_PATH", QString::fromStdString((dir_ / "home").string()));
        environment.remove("DBUS_SESSION_BUS_ADDRESS");
        environment.remove("DISPLAY");
        environment.remove("PULSE_SERVER");
        daemon_.setProcessEnvironment(environment);
        daemon_.setStandardOutputFile(QString::fromStdString((dir_ / "server.log").string()));
        daemon_.setStandardErrorFile(QString::fromStdString((dir_ / "server.log").string()), QIODevice::Append);
        // Not a system-wide server, even when the tests run as root; no idle exit, no
        // real-time scheduling or CPU limit (a slow sanitized run must not look like a hang).
        daemon_.start("pulseaudio", {"-n", "--daemonize=no", "--system=false", "--use-pid-file=no",
                                     "--exit-idle-time=-1", "--disallow-exit", "--realtime=no",
                                     "--high-priority=no", "--no-cpu-limit", "--log-target=stderr", "-F",
                                     QString::fromStdString((dir_ / "server.pa").string())});
        if (!daemon_.waitForStarted(kGuardMilliseconds)) return false;
        return WaitUntil([&] {
            return daemon_.state() == QProcess::Running && std::filesystem::exists(socket()) &&
                   pactl({"info"}).has_value();
        });
    }

    static std::vector<std::string> FirstColumn(const std::optional<std::string>& table) {
        std::vector<std::string> column;
        if (!table) return column;
        std::istringstream lines(*table);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty()) column.push_back(line.substr(0, line.find('\t')));
        }
        return column;
    }

    TempDir dir_;
    QProcess daemon_;
    bool ready_ = false;
};

// The streams that come and go on a server, as "new 5" and "remove 5".
class SinkInputEvents {
public:
    explicit SinkInputEvents(const PulseServer& server) : server_(server) {
        watcher_.setProcessEnvironment(server.clientEnvironment());
        watcher_.start("pactl", {"subscribe"});
        watcher_.waitForStarted(kGuardMilliseconds);
        // The watcher may not listen yet: mark again until a mark comes through.
        WaitUntil([&] { return settle(kPollMilliseconds * 20); });
        seen_.clear();
    }
    ~SinkInputEvents() { Stop(watcher_); }
    SinkInputEvents(const SinkInputEvents&) = delete;
    SinkInputEvents& operator=(const SinkInputEvents&) = delete;

    // Every stream event since the last look, the earlier ones first. A stream is in the
    // server by the time its player has started it, but the player's audio thread sends the
    // end of a stream after the player has moved on: wait for the streams to settle first.
    // The server drops a stream's "new" still waiting to go out when its "remove" comes, so
    // a short stream may show only its "remove"; every stream shows that.
    std::vector<std::string> take() {
        EXPECT_TRUE(settle(kGuardMilliseconds)) << seen_;
        std::vector<std::string> events;
        static const std::regex kEvent("Event '(new|remove)' on sink-input #([0-9]+)");
        std::istringstream lines(seen_);
        for (std::string line; std::getline(lines, line);) {
            std::smatch match;
            if (std::regex_search(line, match, kEvent)) events.push_back(match[1].str() + " " + match[2].str());
        }
        seen_.clear();
        return events;
    }

private:
    // Loads and unloads a module that touches no sink, and reads on until the watcher has
    // seen it go: the server sends events in order, so all earlier ones have arrived too.
    bool settle(int guardMilliseconds) {
        const std::optional<std::string> loaded =
            server_.pactl({"load-module", "module-null-source", "source_name=vorlan_mark"});
        if (!loaded) return false;
        const std::string index = loaded->substr(0, loaded->find('\n'));
        server_.pactl({"unload-module", QString::fromStdString(index)});
        const std::string mark = "Event 'remove' on module #" + index + "\n";
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(guardMilliseconds);
        while (seen_.find(mark) == std::string::npos) {
            if (std::chrono::steady_clock::now() > end) return false;
            watcher_.waitForReadyRead(kPollMilliseconds);
            seen_ += watcher_.readAllStandardOutput().toStdString();
        }
        return true;
    }

    const PulseServer& server_;
    QProcess watcher_;
    std::string seen_;
};

// A process of sound_player against some server, with a current folder of the test's choice.
class SoundPlayer {
public:
    SoundPlayer(const QString& program, const QProcessEnvironment& environment, const std::filesystem::path& folder) {
        process_.setProcessEnvironment(environment);
        process_.setWorkingDirectory(QString::fromStdString(folder.string()));
        process_.setProcessChannelMode(QProcess::SeparateChannels);
        process_.start(program, {});
        process_.waitForStarted(kGuardMilliseconds);
    }
    ~SoundPlayer() { finish(); }
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Sends one command and gives its one-line answer; empty when none came.
    std::string ask(const std::string& command) {
        process_.write(QByteArray::fromStdString(command + "\n"));
        process_.waitForBytesWritten(kGuardMilliseconds);
        const bool answered = WaitUntil([&] {
            return process_.canReadLine() || (process_.waitForReadyRead(kPollMilliseconds) && process_.canReadLine()) ||
                   process_.state() == QProcess::NotRunning;
        });
        if (!answered || !process_.canReadLine()) return {};
        return process_.readLine().trimmed().toStdString();
    }

    // Asks it to quit; its exit code, or -1 when it had to be killed.
    int finish() {
        if (process_.state() != QProcess::NotRunning) {
            process_.write("quit\n");
            process_.closeWriteChannel();
            if (!process_.waitForFinished(kGuardMilliseconds)) {
                process_.kill();
                process_.waitForFinished(kGuardMilliseconds);
                return -1;
            }
        }
        return process_.exitStatus() == QProcess::NormalExit ? process_.exitCode() : -1;
    }

    std::string errors() { return process_.readAllStandardError().toStdString(); }

private:
    QProcess process_;
};

}  // namespace vorlan::testing
