// A real window manager on a test's X server, as people run it: openbox, metacity, xfwm4 and
// icewm (they stack, focus, have shortcuts and desktops) or i3 (tiles, has workspaces and a
// scratchpad).
#pragma once

#include <QFile>
#include <QProcess>
#include <QThread>
#include <memory>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "support/xvfb.h"

namespace vorlan::testing {

class WindowManager {
public:
    explicit WindowManager(const testing::Xvfb& x, std::string name = "openbox") : x_(x), name_(std::move(name)) {
        Start({});
    }
    ~WindowManager() {
        for (auto& process : processes_) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
    const std::string& name() const { return name_; }

    bool running() const {
        for (int look = 0; look < 100; ++look) {
            if (x_.run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}).value_or("").contains("window id")) return true;
            QThread::msleep(100);
        }
        return false;
    }
    // A new instance takes over from the running one, which ends.
    bool Replace() {
        QProcess& old = *processes_.back();
        Start({"--replace"});
        return old.waitForFinished(10000) && running();
    }

private:
    void Start(QStringList arguments) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(x_.environment());
        if (name_ == "i3") {
            // No bar, no autostart: the window manager alone.
            const QString config = QString::fromStdString((dir_ / "i3.config").string());
            QFile file(config);
            if (file.open(QIODevice::WriteOnly)) file.write("# i3 config file (v4)\nfont pango:monospace 8\n");
            arguments += {"-a", "-c", config};
        } else if (name_ == "openbox") {
            arguments += "--sm-disable";
        }
        if (name_ == "xfwm4") {
            // It keeps its settings in a service on the session bus.
            process->start("dbus-run-session", QStringList{"xfwm4"} + arguments);
        } else {
            process->start(QString::fromStdString(name_), arguments);
        }
        processes_.push_back(std::move(process));
    }

    const testing::Xvfb& x_;
    std::string name_;
    TempDir dir_;
    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace vorlan::testing
