// What a screen reader is told of the program: a session bus of the test's own, the desktop's
// accessibility bus that it starts on request, and the texts of the controls the program shows there.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

#include "support/temp_dir.h"
#include "support/xvfb.h"

namespace vorlan::testing {

class AccessibilityBus {
public:
    explicit AccessibilityBus(const Xvfb& x);
    ~AccessibilityBus();
    AccessibilityBus(const AccessibilityBus&) = delete;
    AccessibilityBus& operator=(const AccessibilityBus&) = delete;

    // True once the accessibility bus answers.
    bool running() const { return !address_.isEmpty(); }

    // What puts a program on this bus, with its accessibility switched on.
    QProcessEnvironment environment() const;

    // Waits until a control of some program on the bus is named this text, as a label
    // that shows it is; false when none is within the time.
    bool waitForText(const QString& text, int timeoutMs = 10000) const;

    // Waits until a control's text holds all these parts, and gives that text; nothing when none
    // does within the time.
    std::optional<QString> waitForTextWith(const QStringList& parts, int timeoutMs = 10000) const;

private:
    std::optional<QString> waitFor(const std::function<bool(const QString&)>& wanted, int timeoutMs) const;
    std::optional<QString> shown(const std::function<bool(const QString&)>& wanted) const;

    TempDir runtime_;  // where the accessibility bus keeps its socket
    QProcess session_;
    QString sessionAddress_;
    QString address_;  // the accessibility bus
};

}  // namespace vorlan::testing
