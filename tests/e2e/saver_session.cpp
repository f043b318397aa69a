/*
 * SaverSession gives each end-to-end test its own X server, temporary folder and registry file,
 * and starts the program and helper tools inside them. Programs started by Start or StartBeside go
 * through Launch, which builds their environment and keeps each QProcess so the destructor can
 * stop what still runs. Input helpers send events with xdotool, then wait until each running
 * program has handled them. Window and screenshot helpers poll X tools until a condition holds or
 * the attempts run out.
 */
#include "saver_session.h"

#include <QPainter>
#include <QLinearGradient>
#include <QThread>

#include "support/wait_until.h"

namespace vorlan::testing {

SaverSession::SaverSession() = default;

SaverSession::SaverSession(const std::vector<std::string>& serverArguments) : x(1024, 768, serverArguments) {}

SaverSession::SaverSession(int width, int height, int depth) : x(width, height, {}, depth) {}

// The body runs before the members are destroyed, so live programs are killed while their X server
// still exists; each one gets up to five seconds to finish.
SaverSession::~SaverSession() {
    for (auto& process : processes_) {
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

QImage SaverSession::SetDesktopPicture() {
    QImage picture(x.width(), x.height(), QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, x.width(), x.height());
    gradient.setColorAt(0, QColor(255, 224, 160));
    gradient.setColorAt(1, QColor(128, 192, 255));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    // The picture is saved in the session folder for display to paint on the root window, and it
    // is returned so a test can compare screenshots against it.
    const QString path = QString::fromStdString((dir / "desktop.png").string());
    picture.save(path);
    x.run("display", {"-window", "root", path});
    return picture;
}

void SaverSession::Store(const std::string& name, const std::string& text, const char* key) {
    // The value goes into the same file the program is pointed at through VORLAN_REGISTRY, so the
    // program reads it at its start.
    registry.SetRegValue(HKEY_CURRENT_USER, key, name, text);
}

std::string SaverSession::Stored(const std::string& name, const char* key) {
    return registry.GetRegValue(HKEY_CURRENT_USER, key, name, "<missing>").text();
}

namespace {

QProcessEnvironment NoSound() {
    QProcessEnvironment noSound;
    noSound.insert("PULSE_SERVER", "unix:/nonexistent");  // no sound device unless a test brings one
    return noSound;
}

}  // namespace

// Only this overload and StartBeside add NoSound; a caller that passes extra must add PULSE_SERVER
// itself if it wants no sound.
QProcess& SaverSession::Start(const QStringList& arguments) { return Start(arguments, NoSound()); }

QProcess& SaverSession::Start(const QStringList& arguments, const QProcessEnvironment& extra) {
    return Launch(ProgramPath(), arguments, extra);
}

QProcess& SaverSession::StartBeside(const QString& program, const QStringList& arguments) {
    return Launch(program, arguments, NoSound());
}

QProcessEnvironment SaverSession::ProgramEnvironment(const QProcessEnvironment& extra) const {
    QProcessEnvironment environment = x.environment();
    environment.insert("VORLAN_REGISTRY", QString::fromStdString(file.path().string()));
    // extra is applied after VORLAN_REGISTRY, so a test can replace it, and removedVariables are
    // applied last, so they also remove names from extra or the registry path.
    environment.insert(extra);
    for (const QString& name : removedVariables) environment.remove(name);
    return environment;
}

QProcess& SaverSession::Launch(const QString& program, const QStringList& arguments,
                               const QProcessEnvironment& extra) {
    auto process = std::make_unique<QProcess>();
    process->setProcessEnvironment(ProgramEnvironment(extra));
    if (!workingFolder.isEmpty()) process->setWorkingDirectory(workingFolder);
    // SeparateChannels keeps standard error for the test to read; otherwise it goes straight to
    // the test's own output.
    process->setProcessChannelMode(keepErrors ? QProcess::SeparateChannels : QProcess::ForwardedErrorChannel);
    if (launcher.isEmpty())
        process->start(program, arguments);
    else
        process->start(launcher.front(), launcher.mid(1) + QStringList{program} + arguments);
    process->waitForStarted();
    processes_.push_back(std::move(process));
    // The unique_ptr keeps the QProcess at a fixed address while the vector grows, so the returned
    // reference stays valid.
    return *processes_.back();
}

bool SaverSession::Ended(QProcess& process, int timeoutMs) {
    // A process that has already ended returns true without waiting; a timeout of 0 only checks
    // the current state.
    return process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs);
}

bool SaverSession::EndedWithStatus0(QProcess& process) {
    return Ended(process) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

bool SaverSession::WaitForProgramWindows(int count) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto found = x.run("xdotool", {"search", "--onlyvisible", "--name", "^Vorlan Screen Saver$"});
        // xdotool prints one window id per line, so two ids count as 2, and a run with no result
        // counts as 0; 100 tries of 100 ms give about ten seconds.
        const int shown = found ? static_cast<int>(found->trimmed().split('\n', Qt::SkipEmptyParts).size()) : 0;
        if (shown == count) return true;
        QThread::msleep(100);
    }
    return false;
}

bool SaverSession::EndedAfterReport(QProcess& process) {
    const auto report = x.waitForWindow("^Vorlan Screen Saver$");
    if (!report || !x.pressKey(*report, "Return")) return false;
    return Ended(process);
}

bool SaverSession::EnteredHost(const QString& hostId) {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const auto tree = x.run("xwininfo", {"-children", "-id", hostId});
        // The check relies on xwininfo's text; 50 tries of 100 ms give about five seconds.
        if (tree && tree->contains("1 child")) return true;
        QThread::msleep(100);
    }
    return false;
}

QImage SaverSession::Screenshot() {
    const QString path = QString::fromStdString((dir / "screen.png").string());
    x.run("import", {"-window", "root", path});
    // Converting to RGB32 gives the same format as SetDesktopPicture, so pixels compare directly.
    return QImage(path).convertToFormat(QImage::Format_RGB32);
}

QImage SaverSession::ScreenshotShowing(const std::function<bool(const QImage&)>& shows, int timeoutMs) {
    QImage screen;
    // Assigning inside the lambda keeps the last screenshot taken, even when the wait times out.
    WaitUntil([&] { return shows(screen = Screenshot()); }, timeoutMs);
    return screen;
}

bool SaverSession::Move(int x0, int y0) {
    const bool moved = x.run("xdotool", {"mousemove", "--sync", QString::number(x0), QString::number(y0)}).has_value();
    // A program that has not yet read one move when the next comes sees only the later one.
    WaitForProgramsToCatchUp();
    return moved;
}

void SaverSession::WaitForProgramsToCatchUp() {
    for (const auto& process : processes_) {
        if (process->state() != QProcess::Running) continue;
        // Every window of a program shares its one event queue: one of them answers for all.
        const auto windows =
            x.run("xdotool", {"search", "--onlyvisible", "--pid", QString::number(process->processId())});
        // The first line is one window id; a program that shows no window gives an empty string
        // and is skipped.
        const QString first = windows.value_or(QString()).section('\n', 0, 0).trimmed();
        if (!first.isEmpty()) x.waitForEventsHandled(first);
    }
}

bool SaverSession::Click() {
    const bool clicked = x.run("xdotool", {"click", "1"}).has_value();
    WaitForProgramsToCatchUp();
    return clicked;
}

bool SaverSession::Type(const QString& window, const QString& text) {
    // The text is typed only after focus succeeds, with 20 ms between keys.
    return x.focus(window) &&
           x.run("xdotool", {"type", "--delay", "20", text}).has_value();
}

}  // namespace vorlan::testing
