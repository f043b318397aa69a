/*
 * Runs a private D-Bus session bus for an end-to-end test, gets the accessibility bus's address
 * from it, and reads the names of accessible controls over AT-SPI. The constructor starts
 * dbus-daemon, reads its address from the daemon's first line of output, and opens a connection to
 * it; every later call reaches a bus through the connection named after that bus's address.
 * waitFor repeats shown every 100 ms until some control's name matches or the time runs out. shown
 * walks each program's accessible tree breadth first.
 */
#include "accessibility_bus.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <deque>
#include <sys/prctl.h>

namespace vorlan::testing {
namespace {

// Each blocking call gives up after this long and returns an error reply.
constexpr int kCallTimeoutMs = 2000;
// More controls than any of the program's windows has, so a walk always ends.
constexpr int kMostControls = 2000;

// An object on the bus: its owner's bus name and its object path.
struct Accessible {
    QString service;
    QString path;
};

// Goes through the connection named after address, which connectToBus must have opened under that
// name.
QDBusMessage Call(const QString& address, const Accessible& at, const QString& interface, const QString& method,
                  const QVariantList& arguments = {}) {
    QDBusMessage call = QDBusMessage::createMethodCall(at.service, at.path, interface, method);
    call.setArguments(arguments);
    return QDBusConnection(address).call(call, QDBus::Block, kCallTimeoutMs);
}

QString NameOf(const QString& address, const Accessible& control) {
    const QDBusMessage reply = Call(address, control, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"),
                                    {QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("Name")});
    // The Get reply wraps the name in a variant; an error reply yields an empty string, and that
    // empty string is then the name tested.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

// GetChildren answers with an array of (bus name, object path) structures, each read into an
// Accessible.
std::vector<Accessible> ChildrenOf(const QString& address, const Accessible& control) {
    const QDBusMessage reply =
        Call(address, control, QStringLiteral("org.a11y.atspi.Accessible"), QStringLiteral("GetChildren"));
    std::vector<Accessible> children;
    // An error or timed-out reply gives no children, so the walk skips this branch.
    if (reply.type() != QDBusMessage::ReplyMessage) return children;
    const auto list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Accessible child;
        QDBusObjectPath path;
        list.beginStructure();
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        children.push_back(child);
    }
    list.endArray();
    return children;
}

}  // namespace

// The session bus starts the accessibility bus's launcher when first asked for its address, as
// on a desktop: starting one by hand besides could race the one it starts.
AccessibilityBus::AccessibilityBus(const Xvfb& x) {
    // Starts from the virtual display's environment, so the bus and whatever it launches see the
    // same display.
    QProcessEnvironment environment = x.environment();
    environment.insert("XDG_RUNTIME_DIR", QString::fromStdString(runtime_.path().string()));
    session_.setProcessEnvironment(environment);
    session_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGTERM); });  // it ends with the test
    session_.setStandardErrorFile(QProcess::nullDevice());
    // --print-address=1 writes the address to standard output; if no line arrives within 10 s,
    // both addresses stay empty and running() is false.
    session_.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--print-address=1"});
    if (!session_.waitForReadyRead(10000)) return;
    sessionAddress_ = QString::fromLatin1(session_.readLine()).trimmed();

    // Each connection of the test is named after its bus's address.
    QDBusConnection::connectToBus(sessionAddress_, sessionAddress_);
    const Accessible launcher{QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus")};
    // The launcher may not answer at once, so up to ten tries are made, each bounded by
    // kCallTimeoutMs; an error reply gives an empty address and another try.
    for (int attempt = 0; attempt < 10 && address_.isEmpty(); ++attempt)
        address_ = Call(sessionAddress_, launcher, QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress"))
                       .arguments()
                       .value(0)
                       .toString();
    if (!address_.isEmpty()) QDBusConnection::connectToBus(address_, address_);
}

AccessibilityBus::~AccessibilityBus() {
    // Connections are dropped before the daemon is stopped.
    for (const QString& address : {address_, sessionAddress_})
        if (!address.isEmpty()) QDBusConnection::disconnectFromBus(address);
    // The launcher and the accessibility bus end with the session bus.
    if (session_.state() == QProcess::NotRunning) return;
    session_.terminate();
    // Terminates first and kills only if the daemon has not ended within 5 s.
    if (!session_.waitForFinished(5000)) {
        session_.kill();
        session_.waitForFinished(5000);
    }
}

QProcessEnvironment AccessibilityBus::environment() const {
    QProcessEnvironment environment;
    // The session address lets a started program reach the accessibility bus launcher; the Qt
    // variable makes it publish its accessible tree.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", sessionAddress_);
    environment.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
    return environment;
}

bool AccessibilityBus::waitForText(const QString& text, int timeoutMs) const {
    return waitFor([&](const QString& name) { return name == text; }, timeoutMs).has_value();
}

std::optional<QString> AccessibilityBus::waitForTextWith(const QStringList& parts, int timeoutMs) const {
    return waitFor(
        [&](const QString& name) {
            // Every part must occur; an empty list matches the first name read.
            return std::all_of(parts.begin(), parts.end(), [&](const QString& part) { return name.contains(part); });
        },
        timeoutMs);
}

std::optional<QString> AccessibilityBus::waitFor(const std::function<bool(const QString&)>& wanted,
                                                 int timeoutMs) const {
    QElapsedTimer clock;
    clock.start();
    // Each attempt is a full walk followed by 100 ms of sleep, so the last walk can start just
    // before the bound and run past it.
    while (clock.elapsed() < timeoutMs) {
        if (const std::optional<QString> text = shown(wanted)) return text;
        QThread::msleep(100);
    }
    return std::nullopt;
}

// Walks the windows and controls of every program on the bus, each from its own root, so
// none waits for the desktop's registry to list it.
std::optional<QString> AccessibilityBus::shown(const std::function<bool(const QString&)>& wanted) const {
    // Without an accessibility bus there is nothing to find.
    if (address_.isEmpty()) return std::nullopt;
    const QDBusConnection bus(address_);
    std::deque<Accessible> unread;
    // Names starting with ':' are the connected programs; the test's own connection is left out,
    // and each program is read from the standard AT-SPI root path.
    for (const QString& name : bus.interface()->registeredServiceNames().value())
        if (name.startsWith(':') && name != bus.baseService())
            unread.push_back({name, QStringLiteral("/org/a11y/atspi/accessible/root")});
    // The bound counts reads over all programs together, so even a cycle or a huge tree ends the
    // walk.
    for (int read = 0; read < kMostControls && !unread.empty(); ++read) {
        const Accessible control = unread.front();
        unread.pop_front();
        if (const QString name = NameOf(address_, control); wanted(name)) return name;
        for (const Accessible& child : ChildrenOf(address_, control)) unread.push_back(child);
    }
    return std::nullopt;
}

}  // namespace vorlan::testing
