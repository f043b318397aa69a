#include "platform/display_connection.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/process_exit.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace vorlan {

namespace {

// The process's error output, sent to a file of its own until let go: what the libraries below the
// toolkit write there themselves (the X library writes the server's reason for turning a
// connection away).
class HeldErrorOutput {
public:
    HeldErrorOutput() {
#ifndef _WIN32
        std::fflush(stderr);
        file_ = std::tmpfile();
        saved_ = file_ ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(file_), STDERR_FILENO) < 0) LetGo();
#endif
    }
    ~HeldErrorOutput() {
        LetGo();
        if (file_) std::fclose(file_);
    }
    HeldErrorOutput(const HeldErrorOutput&) = delete;
    HeldErrorOutput& operator=(const HeldErrorOutput&) = delete;

    // The error output goes where it went before; what was written meanwhile is given back.
    QByteArray LetGo() {
        QByteArray written;
#ifndef _WIN32
        std::fflush(stderr);
        if (saved_ < 0) return written;
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        std::rewind(file_);
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file_)) > 0;)
            written.append(buffer, static_cast<qsizetype>(got));
#endif
        return written;
    }

private:
    std::FILE* file_ = nullptr;
    int saved_ = -1;
};

struct Message {
    QtMsgType type;
    QByteArray category;
    QString text;
};

// The toolkit's messages and the error output while the application is made, held until it is
// known whether it reached the display. A message handler is one for the whole process and takes
// no state of its own: it finds this object through a pointer that lives as long as it does.
class HeldMessages {
public:
    HeldMessages() : previous_(qInstallMessageHandler(&HeldMessages::Receive)) { holder_ = this; }
    ~HeldMessages() {
        qInstallMessageHandler(previous_);
        holder_ = nullptr;
        PassOn();
    }
    HeldMessages(const HeldMessages&) = delete;
    HeldMessages& operator=(const HeldMessages&) = delete;

private:
    static void Receive(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        HeldMessages& held = *holder_;
        if (type != QtFatalMsg) {
            held.messages_.push_back({type, QByteArray(context.category), text});
            return;
        }
        if (held.CouldNotConnect()) {
            const QByteArray why = held.written_.LetGo().trimmed().replace('\n', "; ");
            const QByteArray display = qgetenv("DISPLAY");
            if (display.isEmpty())
                std::fprintf(stderr, "Cannot connect to an X display: DISPLAY is not set.\n");
            else
                std::fprintf(stderr, "Cannot connect to the X display \"%s\"%s%s.\n", display.constData(),
                             why.isEmpty() ? "" : ": ", why.constData());
            EndProcess(1);
        }
        held.PassOn();
        held.previous_(type, context, text);
    }

    bool CouldNotConnect() const {
        return std::any_of(messages_.begin(), messages_.end(), [](const Message& message) {
            return message.category == "qt.qpa.xcb" && message.text.startsWith(QStringLiteral("could not connect"));
        });
    }

    void PassOn() {
        const QByteArray written = written_.LetGo();
        std::fwrite(written.constData(), 1, static_cast<size_t>(written.size()), stderr);
        for (const Message& message : messages_) {
            const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
            previous_(message.type, context, message.text);
        }
        messages_.clear();
    }

    static inline HeldMessages* holder_ = nullptr;
    QtMessageHandler previous_;
    std::vector<Message> messages_;
    HeldErrorOutput written_;
};

}  // namespace

std::unique_ptr<QApplication> ConnectToTheDisplay(int& argc, char** argv) {
    const HeldMessages held;
    return std::make_unique<QApplication>(argc, argv);
}

}  // namespace vorlan
