// The registry file's path and lock as the real program meets them: a lock another process keeps,
// a FIFO where a file should be, a file made read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QThread>
#include <csignal>
#include <filesystem>
#include <iostream>

#include "dialogs/form_layout.h"
#include "platform/file_lock.h"
#include "platform/password.h"
#include "platform/whole_file.h"
#include "saver_session.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;
using testing::SaverSession;

const QString kSaverWindow = QStringLiteral("^Screen saver$");
const QString kSettingsDialog = QStringLiteral("^Vorlan Screen Saver$");
const QString kCheckDialog = QStringLiteral("^Screen Saver Password$");
constexpr char kSecret[] = "Secret 42";

unsigned ModeOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status.st_mode & 0777;
}

void Terminate(QProcess& process) { ::kill(static_cast<pid_t>(process.processId()), SIGTERM); }

// Presses the settings dialog's OK with the mouse; it stands at (5760, 4440) twips, 1125 x 330.
bool ClickOk(SaverSession& session, const QString& dialog) {
    const auto place = session.x.geometry(dialog);
    if (!place) return false;
    const int x = place->x + Pixels(5760 + 1125 / 2);
    const int y = place->y + Pixels(4440 + 330 / 2);
    return session.x.run("xdotool", {"mousemove", "--sync", QString::number(x), QString::number(y)}) &&
           session.Click();
}

// OK that cannot save: the failed-save message comes over the dialog, OK on it leaves the dialog
// open, and Esc then ends the program.
void ExpectRefusedSave(SaverSession& session, QProcess& program) {
    const auto dialog = session.x.waitForWindow(kSettingsDialog);
    ASSERT_TRUE(dialog) << "no settings dialog appeared";
    ASSERT_TRUE(ClickOk(session, *dialog));
    ASSERT_TRUE(session.WaitForProgramWindows(2)) << "no message came over the dialog";
    session.x.run("xdotool", {"key", "Return"});
    ASSERT_TRUE(session.WaitForProgramWindows(1)) << "the message did not go";
    EXPECT_FALSE(session.Ended(program, 500)) << "the dialog closed as if saved";
    session.x.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(session.EndedWithStatus0(program));
}

// Another process holds the lock for good, as a writer that hangs would: each wait for it is
// bounded, and a lock found held that long is not waited for again.
TEST(RegistryFileProgram, WhileAnotherProcessHoldsTheLockTheSaverShowsWithinThreeSeconds) {
    SaverSession session;
    session.Store("DisplayStat", " 0");
    const FileLock writer(LockPathOf(session.file.path()), LockMode::Exclusive);
    ASSERT_TRUE(writer.held());
    QElapsedTimer clock;
    clock.start();
    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow)) << "the saver did not show";
    std::cout << "the saver showed " << clock.elapsed() << " ms after its start\n";
    EXPECT_LT(clock.elapsed(), 3000);
    session.x.run("xdotool", {"key", "Escape"});
    EXPECT_TRUE(session.EndedWithStatus0(saver));
}

TEST(RegistryFileProgram, WhileAnotherProcessHoldsTheLockOkSaysTheSettingsWereNotSaved) {
    SaverSession session;
    session.Store("PlaneNum", " 5");
    const std::string before = testing::ReadFile(session.file.path());
    const FileLock writer(LockPathOf(session.file.path()), LockMode::Exclusive);
    ASSERT_TRUE(writer.held());
    QProcess& program = session.Start({"/c"});
    ExpectRefusedSave(session, program);
    EXPECT_EQ(testing::ReadFile(session.file.path()), before);
}

// A FIFO waits for a writer as long as it takes: the saver must neither wait on one at start
// nor at its end, where it writes IsRunning.
TEST(RegistryFileProgram, AFifoInPlaceOfTheFilesKeepsNeitherTheSaverAwayNorFromEnding) {
    const struct {
        const char* what;
        const char* suffix;  // of the FIFO's place, after the registry file's name
        bool linked;         // the place holds a link to the FIFO
    } cases[] = {
        {"a FIFO as the registry file", "", false},
        {"a link to a FIFO as the registry file", "", true},
        {"a FIFO as its lock file", ".lock", false},
        {"a FIFO as the instance lock", ".instance", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaverSession session;
        session.Store("DisplayStat", " 0");
        const fs::path place = session.file.path().string() + c.suffix;
        const fs::path fifo = c.linked ? session.dir / "elsewhere.fifo" : place;
        fs::remove(place);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        if (c.linked) fs::create_symlink(fifo, place);
        QProcess& saver = session.Start({"/s"});
        ASSERT_TRUE(session.x.waitForWindow(kSaverWindow, 5000)) << "the saver did not show";
        Terminate(saver);
        EXPECT_TRUE(session.EndedWithStatus0(saver));
    }
}

TEST(RegistryFileProgram, OkOverAFifoSaysTheSettingsWereNotSavedAndLeavesIt) {
    SaverSession session;
    const fs::path file = session.file.path();
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    QProcess& program = session.Start({"/c"});
    ExpectRefusedSave(session, program);
    EXPECT_TRUE(fs::is_fifo(file));
}

TEST(RegistryFileProgram, AFifoSwappedInWhileTheSaverRunsLeavesItAnswering) {
    SaverSession session;
    ScreenSaverPassword password(session.file);
    ASSERT_EQ(password.store(kSecret), std::nullopt);
    session.Store("DisplayStat", " 0");
    session.Move(200, 200);
    QProcess& saver = session.Start({"/s"});
    ASSERT_TRUE(session.x.waitForWindow(kSaverWindow));
    QThread::msleep(300);

    const fs::path file = session.file.path();
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    session.Move(203, 203);  // the first move the saver sees is only stored
    session.Move(300, 300);
    const auto check = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(check) << "moving the mouse did not ask for the password";
    session.Type(*check, kSecret);  // no hash can be read from a FIFO: no password is right
    session.x.run("xdotool", {"key", "Return"});
    QThread::msleep(1500);  // a wrong password waits a moment
    EXPECT_EQ(saver.state(), QProcess::Running);

    Terminate(saver);
    EXPECT_TRUE(session.EndedWithStatus0(saver)) << "the saver did not end on SIGTERM";
    EXPECT_TRUE(fs::is_fifo(file));
}

// A save keeps the file's mode, and a file its user made read-only is not replaced: the same for
// an ordinary user and for the superuser, who may write any file but keeps to the mode here.
TEST(RegistryFileProgram, OkKeepsTheFilesModeAndRefusesAReadOnlyFile) {
    constexpr uid_t kNobody = 65534;
    const struct {
        bool asNobody;
        unsigned mode;
        bool saved;
    } cases[] = {{true, 0644, true}, {true, 0444, false}, {false, 0644, true}, {false, 0444, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << (c.asNobody ? "nobody " : "this user ") << std::oct << c.mode);
        if (c.asNobody && ::geteuid() != 0) continue;  // only the superuser can run the program as another
        SaverSession session;
        session.Store("PlaneNum", " 5");
        const fs::path file = session.file.path();
        fs::permissions(file, static_cast<fs::perms>(c.mode), fs::perm_options::replace);
        if (c.asNobody) {
            ASSERT_EQ(::chown(session.dir.path().c_str(), kNobody, kNobody), 0);
            for (const fs::directory_entry& entry : fs::directory_iterator(session.dir.path()))
                ASSERT_EQ(::chown(entry.path().c_str(), kNobody, kNobody), 0);
            session.launcher = {"setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"};
        }
        const std::string before = testing::ReadFile(file);
        QProcess& program = session.Start({"/c"});
        if (c.saved) {
            const auto dialog = session.x.waitForWindow(kSettingsDialog);
            ASSERT_TRUE(dialog) << "no settings dialog appeared";
            ASSERT_TRUE(ClickOk(session, *dialog));
            EXPECT_TRUE(session.EndedWithStatus0(program));
            EXPECT_EQ(session.Stored("TimeInt"), " 1") << "the settings were not saved";
            EXPECT_EQ(session.Stored("PlaneNum"), " 5");
        } else {
            ExpectRefusedSave(session, program);
            EXPECT_EQ(testing::ReadFile(file), before);
        }
        EXPECT_EQ(ModeOf(file), c.mode);
    }
}

}  // namespace
}  // namespace vorlan
