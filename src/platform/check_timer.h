// Runs a check every so often, and soon after each sign that it may be due: news from the window
// system can be lost, and a burst of it comes to one run.
#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace vorlan {

class CheckTimer : public QObject {
    Q_OBJECT
public:
    CheckTimer(int everyMs, std::function<void()> check);

    void Start() { every_.start(); }
    void Stop();
    // Runs the check once the events waiting now are handled.
    void Soon();

private:
    std::function<void()> check_;
    QTimer every_;
    QTimer soon_;
};

}  // namespace vorlan
