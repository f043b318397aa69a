// One run of the real program in its own X server, with its own registry file.
#pragma once

#include <QImage>
#include <QProcess>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/settings.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"

namespace vorlan::testing {

class SaverSession {
public:
    SaverSession();
    // The same on an X server started with these arguments besides.
    explicit SaverSession(const std::vector<std::string>& serverArguments);
    // The same on a screen of this size and colour depth.
    SaverSession(int width, int height, int depth = 24);
    ~SaverSession();

    // Puts a known picture on the whole desktop: a gradient from warm to cool.
    QImage SetDesktopPicture();

    void Store(const std::string& name, const std::string& text, const char* key = kSettingsKey);
    std::string Stored(const std::string& name, const char* key = kSettingsKey);

    // Starts the program with these arguments; it is stopped when the session ends.
    QProcess& Start(const QStringList& arguments);
    // The same, with these variables added (a sound server to play to, say).
    QProcess& Start(const QStringList& arguments, const QProcessEnvironment& extra);
    // Starts another program in the environment the program gets (an idle hook that starts the
    // program itself, say); it is stopped when the session ends.
    QProcess& StartBeside(const QString& program, const QStringList& arguments);
    bool Ended(QProcess& process, int timeoutMs = 10000);
    // The same, and it exited normally with status 0.
    bool EndedWithStatus0(QProcess& process);
    // Waits for the end-of-session report, dismisses it, and waits for the program to end.
    bool EndedAfterReport(QProcess& process);

    // Waits up to ten seconds until this many windows with the program's title show: the
    // settings dialog, and a message over it.
    bool WaitForProgramWindows(int count);

    // Waits up to five seconds for the preview to enter its host window.
    bool EnteredHost(const QString& hostId);

    QImage Screenshot();
    // Takes pictures of the screen until one shows what the test looks for, up to the bound; the
    // last one taken, for the test to check and to tell what it shows.
    QImage ScreenshotShowing(const std::function<bool(const QImage&)>& shows, int timeoutMs = 15000);

    // Moves the pointer there, and waits until every program of the session that shows a window
    // has seen the move.
    bool Move(int x, int y);
    // Waits until every program of the session that shows a window has handled what the X server
    // sent it so far (see Xvfb::waitForEventsHandled).
    void WaitForProgramsToCatchUp();
    // Clicks the first button, and waits until every program of the session that shows a window
    // has seen the click.
    bool Click();
    bool Type(const QString& window, const QString& text);

    // Runs the program through this command (for example on another test host).
    QStringList launcher;
    // The program's error output is kept for the test to read, not passed on.
    bool keepErrors = false;
    // Variables taken out of the program's environment, the session's own registry file included.
    QStringList removedVariables;
    // The folder the program starts in; the test's own when empty.
    QString workingFolder;

    Xvfb x{1024, 768};
    TempDir dir;
    RegistryFile file{dir / "registry.reg"};
    Registry registry{file};

private:
    QProcessEnvironment ProgramEnvironment(const QProcessEnvironment& extra) const;
    QProcess& Launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra);

    std::vector<std::unique_ptr<QProcess>> processes_;
};

}  // namespace vorlan::testing
