// The signals that end a session from outside (SIGTERM, SIGINT, SIGHUP when the
// session ends) delivered as a Qt signal on the event loop's thread, where an
// orderly unload can run.
#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <csignal>
#include <memory>

namespace vorlan {

class TerminationSignals : public QObject {
    Q_OBJECT
public:
    // One at a time: the handlers write to this object's pipe.
    TerminationSignals();
    ~TerminationSignals() override;  // the previous handlers come back
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    bool received() const { return received_ != 0; }

signals:
    void Received(int signalNumber);

private:
    void drain();

    int pipe_[2] = {-1, -1};
    std::unique_ptr<QSocketNotifier> notifier_;
    struct sigaction previous_[3] = {};
    int received_ = 0;
};

}  // namespace vorlan
