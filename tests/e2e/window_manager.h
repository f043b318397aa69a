// openbox on a test's X server, as a real window manager that stacks, focuses and has shortcuts.
#pragma once

#include <QProcess>
#include <QThread>
#include <string>

#include "support/xvfb.h"

namespace vorlan::testing {

class WindowManager {
public:
    explicit WindowManager(const testing::Xvfb& x) : x_(x) {
        process_.setProcessEnvironment(x.environment());
        process_.start("openbox", {"--sm-disable"});
    }
    ~WindowManager() {
        process_.kill();
        process_.waitForFinished(5000);
    }
    bool running() const {
        for (int look = 0; look < 100; ++look) {
            if (x_.run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).value_or("").contains("window id")) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // The window the manager calls active, and the one it stacks on top, as decimal ids.
    std::string active() const {
        return x_.run("xdotool", {"getactivewindow"}).value_or("none").trimmed().toStdString();
    }
    std::string topmost() const {
        const QString stacking = x_.run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}).value_or("");
        const QString last = stacking.section(',', -1).section('#', -1).trimmed();
        return std::to_string(last.toUInt(nullptr, 16));
    }

private:
    const testing::Xvfb& x_;
    QProcess process_;
};

}  // namespace vorlan::testing
