// A process with its own wave output, for the tests that need a sound server: the server
// it reaches is fixed when the process first asks for audio, so each test starts one.
// It reads one command a line and answers each with one line:
//   devices                  the output device count
//   send <flags> [name]      sndPlaySoundA: 1 or 0
//   wave <flags> [name]      PlayWave: done
//   playing                  the file that plays, or "none"
//   ticks <n> <flags> [name] PlayWave at n frame ticks, 10 ms apart: done
//   until <flags> [name]     PlayWave at every frame tick until that file plays. Answers the
//                            ticks it took, then "ok" when every tick before the last found
//                            another sound playing and left it alone, and the last found none.
//   read                     the bytes the process has read from files and sockets so far
// It ends at "quit" or at the end of its input.
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "platform/wave_output.h"
#include "shell/play_wave.h"

namespace vorlan {
namespace {

constexpr int kTickMilliseconds = 10;
constexpr int kMostTicks = 3000;  // only keeps a broken output from holding the test forever

void Answer(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

// The kernel's count of the bytes this process has read ("rchar" in /proc/self/io).
std::string BytesRead() {
    std::ifstream io("/proc/self/io");
    for (std::string key, value; io >> key >> value;) {
        if (key == "rchar:") return value;
    }
    return "unknown";
}

struct Command {
    std::string verb;
    int count = 0;
    uint32_t flags = 0;
    std::string name;
};

// "<verb> [count] [flags] [name]": the name is the rest of the line, spaces and all.
Command Parse(const std::string& line) {
    std::istringstream in(line);
    Command command;
    in >> command.verb;
    if (command.verb == "ticks") in >> command.count;
    if (command.verb != "devices" && command.verb != "playing" && command.verb != "read") in >> command.flags;
    in.get();
    std::getline(in, command.name);
    return command;
}

class Player {
public:
    void run(const Command& command) {
        if (command.verb == "devices") return Answer(std::to_string(output_.waveOutGetNumDevs()));
        if (command.verb == "send") return Answer(output_.sndPlaySoundA(command.name, command.flags) ? "1" : "0");
        if (command.verb == "wave") {
            PlayWave(output_, command.name, command.flags);
            return Answer("done");
        }
        if (command.verb == "playing") return Answer(output_.playing().empty() ? "none" : output_.playing());
        if (command.verb == "ticks") return ticks(command);
        if (command.verb == "until") return until(command);
        if (command.verb == "read") return Answer(BytesRead());
        if (command.verb == "quit") return QCoreApplication::quit();
        Answer("unknown");
    }

private:
    // Calls step at every tick until it returns false.
    void everyTick(std::function<bool()> step) {
        auto* timer = new QTimer;
        timer->setInterval(kTickMilliseconds);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, step = std::move(step)] {
            if (step()) return;
            timer->stop();  // events may still run before it goes: an output's clean-up runs them
            timer->deleteLater();
        });
        timer->start();
    }

    void ticks(const Command& command) {
        everyTick([this, command, left = command.count]() mutable {
            PlayWave(output_, command.name, command.flags);
            if (--left > 0) return true;
            Answer("done");
            return false;
        });
    }

    void until(const Command& command) {
        const std::string wanted = ResolveWaveFile(command.name).string();
        everyTick([this, command, wanted, ticks = 0, ok = true]() mutable {
            const std::string before = output_.playing();
            PlayWave(output_, command.name, command.flags);
            const std::string after = output_.playing();
            ++ticks;
            if (after != wanted && ticks < kMostTicks) {
                ok = ok && !before.empty() && after == before;
                return true;
            }
            Answer(std::to_string(ticks) + (ok && before.empty() && after == wanted ? " ok" : " wrong"));
            return false;
        });
    }

    WaveOutput output_;
};

// Commands arrive on standard input while the event loop runs, which feeds the sounds.
class CommandReader {
public:
    explicit CommandReader(Player& player) : player_(player), notifier_(STDIN_FILENO, QSocketNotifier::Read) {
        QObject::connect(&notifier_, &QSocketNotifier::activated, &notifier_, [this] { readSome(); });
    }

private:
    void readSome() {
        char bytes[512];
        const ssize_t count = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (count <= 0) {
            notifier_.setEnabled(false);
            return QCoreApplication::quit();
        }
        buffered_.append(bytes, static_cast<size_t>(count));
        for (size_t end; (end = buffered_.find('\n')) != std::string::npos;) {
            const std::string line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            player_.run(Parse(line));
        }
    }

    Player& player_;
    QSocketNotifier notifier_;
    std::string buffered_;
};

}  // namespace
}  // namespace vorlan

// Set by the leak checker when the tests are built with it.
extern "C" __attribute__((weak)) void __lsan_do_leak_check();

int main(int argc, char** argv) {
    int code = 0;
    {
        QCoreApplication application(argc, argv);
        vorlan::Player player;
        vorlan::CommandReader reader(player);
        code = application.exec();
    }
    // Qt 6.4 drops its PulseAudio connection at exit without the lock that the connection's
    // thread takes, and the process aborts there now and then. All is done by now: leave
    // without that, so a test sees how the player did and not how Qt went down.
    std::fflush(stdout);
    if (__lsan_do_leak_check) __lsan_do_leak_check();
    std::_Exit(code);
}
