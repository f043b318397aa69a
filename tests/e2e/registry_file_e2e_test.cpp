// The registry file's path and lock as the real program meets them: a lock another process keeps,
// a FIFO where a file should be, a file made read-only.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <algorithm>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "dialogs/form_layout.h"
#include "lock_probes.h"
#include "platform/file_lock.h"
#include "platform/password.h"
#include "platform/whole_file.h"
#include "saver_session.h"
#include "shell/settings_storage.h"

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
    session.WaitForProgramsToCatchUp();  // done with its start

    const fs::path file = session.file.path();
    fs::remove(file);
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    session.Move(203, 203);  // the first move the saver sees is only stored
    session.Move(300, 300);
    const auto check = session.x.waitForWindow(kCheckDialog);
    ASSERT_TRUE(check) << "moving the mouse did not ask for the password";
    session.Type(*check, kSecret);  // no hash can be read from a FIFO: no password is right
    session.x.run("xdotool", {"key", "Return"});
    testing::WaitOutAWrongPassword(session, *check);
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

// ---- A person's own text, read here as the format has it and nothing else

const std::string kOurKey = std::string("[HKEY_CURRENT_USER\\") + kSettingsKey + "]";
const std::string kTheirKey = "[HKEY_CURRENT_USER\\Software\\Other Program]";

std::string WithoutLeadingBlanks(const std::string& line) {
    const size_t text = line.find_first_not_of(" \t");
    return text == std::string::npos ? "" : line.substr(text);
}

// The lines of a text, without their line ends: LF, CR LF and a lone CR each end a line.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines(1);
    for (size_t at = 0; at < text.size(); ++at) {
        if (text[at] != '\r' && text[at] != '\n') {
            lines.back() += text[at];
            continue;
        }
        if (text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
        lines.emplace_back();
    }
    if (lines.back().empty()) lines.pop_back();
    return lines;
}

// The lines under a key line (blanks before it allowed) up to the next key line, blank lines left out.
std::vector<std::string> SectionOf(const std::vector<std::string>& lines, const std::string& keyLine) {
    std::vector<std::string> section;
    bool inside = false;
    for (const std::string& line : lines) {
        const std::string text = WithoutLeadingBlanks(line);
        if (text.starts_with('[')) inside = text == keyLine;
        else if (inside && !text.empty()) section.push_back(line);
    }
    return section;
}

// The name field of a value line, "Name" or @.
std::string NameFieldOf(const std::string& line) {
    const std::string text = WithoutLeadingBlanks(line);
    return text.substr(0, text.find('='));
}

// The registry editor's export: UTF-16LE with its byte-order mark, made here from ASCII.
std::string Utf16(const std::string& text) {
    std::string bytes = "\xff\xfe";
    for (char c : text) bytes += {c, '\0'};
    return bytes;
}

// The text of such a file; nothing when it does not decode whole into the ASCII it was made of
// (single-byte text mixed in reads as characters far outside it, or leaves a byte over).
std::optional<std::string> FromUtf16(const std::string& bytes) {
    if (!bytes.starts_with("\xff\xfe") || bytes.size() % 2 != 0) return std::nullopt;
    std::string text;
    for (size_t at = 2; at < bytes.size(); at += 2) {
        if (bytes[at + 1] != '\0' || static_cast<unsigned char>(bytes[at]) >= 0x80) return std::nullopt;
        text += bytes[at];
    }
    return text;
}

// Every line of the text ends in CR LF.
bool AllCrLf(const std::string& text) {
    for (size_t at = 0; at < text.size(); ++at) {
        const bool lf = text[at] == '\n' && at > 0 && text[at - 1] == '\r';
        const bool cr = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n';
        if ((text[at] == '\n' && !lf) || (text[at] == '\r' && !cr)) return false;
    }
    return text.ends_with("\r\n");
}

// The file as a person or another program left it, then OK in "c" (and, where asked, the saver
// started and ended): the settings key holds each of our lines once, and no second line of its
// name; the other program's key holds exactly its own lines.
TEST(RegistryFileProgram, OkKeepsEveryHandWrittenLineAndTheOtherProgramsKey) {
    const struct {
        const char* what;
        std::string file;
        bool utf16;
        std::vector<std::string> ours;    // in the settings key after OK, once each
        std::string theirKey;             // the other program's key line as written
        std::vector<std::string> theirs;  // its lines, exactly
        bool thenSaver;
    } cases[] = {
        {"values ending in a lone CR in a file of LF",
         "REGEDIT4\n\n" + kOurKey + "\n\"PlaneNum\"=\" 6\"\r\"TimeInt\"=\" 4\"\r\"Step\"=\" 9\"\n\n" + kTheirKey +
             "\n\"Colour\"=\"blue\"\n",
         false,
         {R"("PlaneNum"=" 6")", R"("TimeInt"=" 4")", R"("Step"=" 9")", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Colour"="blue")"},
         false},
        {"another key's line ending in a lone CR in a file of CR LF",
         "REGEDIT4\r\n\r\n" + kOurKey + "\r\n\"PlaneNum\"=\" 6\"\r\n\r\n" + kTheirKey +
             "\r\"Greeting\"=\"hello\"\r\n\"TimeInt\"=\"thirty seconds\"\r\n",
         false,
         {R"("PlaneNum"=" 6")", R"("TimeInt"=" 1")", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Greeting"="hello")", R"("TimeInt"="thirty seconds")"},
         false},
        {"the registry editor's UTF-16 export",
         "Windows Registry Editor Version 5.00\r\n\r\n" + kOurKey + "\r\n\"PlaneNum\"=\" 7\"\r\n\"Step\"=\" 2\"\r\n\r\n" +
             kTheirKey + "\r\n\"Colour\"=\"blue\"\r\n\r\n",
         true,
         {R"("PlaneNum"=" 7")", R"("Step"=" 2")", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Colour"="blue")"},
         true},
        {"an indented key line of another program",
         "REGEDIT4\n\n" + kOurKey + "\n\"PlaneNum\"=\" 6\"\n\n  " + kTheirKey + "\n\"Step\"=\" 9\"\n",
         false,
         {R"("PlaneNum"=" 6")", R"("Step"=" 4")", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Step"=" 9")"},
         false},
        {"an indented value line",
         "REGEDIT4\n\n" + kOurKey + "\n\t \"Step\"=\" 9\"\n\n" + kTheirKey + "\n\"Colour\"=\"blue\"\n",
         false,
         {"\t \"Step\"=\" 9\"", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Colour"="blue")"},
         false},
        {"a comment after a value out of range",
         "REGEDIT4\n\n" + kOurKey + "\n\"KillValue\"=\" 400\" ; hand-tuned\n\n" + kTheirKey + "\n\"Colour\"=\"blue\"\n",
         false,
         {R"("KillValue"=" 100" ; hand-tuned)", R"("ShootProb"=" 10")"},
         kTheirKey,
         {R"("Colour"="blue")"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaverSession session;
        const fs::path file = session.file.path();
        testing::WriteFile(file, c.utf16 ? Utf16(c.file) : c.file);
        auto expectKept = [&](const std::vector<std::string>& alsoOurs) {
            const std::string bytes = testing::ReadFile(file);
            const std::optional<std::string> text = c.utf16 ? FromUtf16(bytes) : std::optional(bytes);
            ASSERT_TRUE(text) << "the file no longer decodes whole";
            if (c.utf16) {
                EXPECT_TRUE(AllCrLf(*text)) << *text;
            }
            const std::vector<std::string> lines = LinesOf(*text);
            const std::vector<std::string> ours = SectionOf(lines, kOurKey);
            std::vector<std::string> expected = c.ours;
            expected.insert(expected.end(), alsoOurs.begin(), alsoOurs.end());
            for (const std::string& line : expected) {
                EXPECT_EQ(std::count(ours.begin(), ours.end(), line), 1) << line << " in\n" << *text;
                EXPECT_EQ(std::count_if(ours.begin(), ours.end(),
                                        [&](const std::string& l) { return NameFieldOf(l) == NameFieldOf(line); }),
                          1)
                    << NameFieldOf(line) << " in\n" << *text;
            }
            EXPECT_EQ(SectionOf(lines, WithoutLeadingBlanks(c.theirKey)), c.theirs) << *text;
        };

        QProcess& program = session.Start({"/c"});
        const auto dialog = session.x.waitForWindow(kSettingsDialog);
        ASSERT_TRUE(dialog) << "no settings dialog appeared";
        ASSERT_TRUE(ClickOk(session, *dialog));
        ASSERT_TRUE(session.EndedWithStatus0(program)) << "OK did not save";
        expectKept({});
        if (!c.thenSaver) continue;

        QProcess& saver = session.Start({"/s"});
        const auto window = session.x.waitForWindow(kSaverWindow);
        ASSERT_TRUE(window) << "the saver did not show";
        session.x.pressKey(*window, "Escape");
        ASSERT_TRUE(session.EndedAfterReport(saver));
        expectKept({R"("IsRunning"="0")"});
    }
}

// Every file and folder below the folder.
std::vector<std::string> WrittenBelow(const fs::path& folder) {
    std::vector<std::string> written;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        written.push_back(entry.path().string());
    return written;
}

// The saver, started in the folder, shows and ends on Esc.
void RunSaverIn(SaverSession& session, const fs::path& folder, const QProcessEnvironment& extra = {}) {
    session.workingFolder = QString::fromStdString(folder.string());
    QProcessEnvironment environment = extra;
    environment.insert("PULSE_SERVER", "unix:/nonexistent");  // no sound device
    QProcess& saver = session.Start({"/s"}, environment);
    const auto window = session.x.waitForWindow(kSaverWindow);
    ASSERT_TRUE(window) << "the saver did not show";
    session.x.pressKey(*window, "Escape");
    EXPECT_TRUE(session.EndedAfterReport(saver));
}

// Runs the program as this user, who owns the folder it starts in; only the superuser can.
void RunAs(SaverSession& session, uid_t user, const fs::path& startedIn) {
    ASSERT_EQ(::chown(startedIn.c_str(), user, user), 0);
    const QString id = QString::number(user);
    session.launcher = {"setpriv", "--reuid=" + id, "--regid=" + id, "--clear-groups"};
}

// Without HOME and XDG_CONFIG_HOME the home folder comes from the user database; a user whose
// home cannot be written (nobody's is /nonexistent) or who has none runs on the defaults, and the
// folder the saver started in stays as it was. Only the superuser can start it as such a user.
TEST(RegistryFileProgram, WithoutHomeInTheEnvironmentTheSaverWritesNothingWhereItStarted) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser, to run the saver as a user whose home is not ours";
    }
    const struct {
        const char* what;
        uid_t user;
    } cases[] = {{"nobody", 65534}, {"a user the user database does not know", 54321}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SaverSession session;
        const testing::TempDir startedIn;
        ASSERT_NO_FATAL_FAILURE(RunAs(session, c.user, startedIn.path()));
        session.removedVariables = {"HOME", "XDG_CONFIG_HOME", "VORLAN_REGISTRY"};
        RunSaverIn(session, startedIn.path());
        EXPECT_EQ(WrittenBelow(startedIn.path()), std::vector<std::string>{});
    }
}

// A relative XDG_CONFIG_HOME or HOME names no folder of the user's: the saver keeps its file where
// it would without it, and neither it nor a library in it (the sound server's client, which looks
// for its server below XDG_CONFIG_HOME without XDG_RUNTIME_DIR) writes below the folder it started in.
TEST(RegistryFileProgram, ARelativeConfigOrHomeFolderWritesNothingWhereTheSaverStarted) {
    {
        SCOPED_TRACE("a relative XDG_CONFIG_HOME, HOME a folder, no XDG_RUNTIME_DIR");
        SaverSession session;
        const testing::TempDir home, startedIn;
        session.removedVariables = {"VORLAN_REGISTRY", "XDG_RUNTIME_DIR", "PULSE_SERVER"};
        QProcessEnvironment folders;
        folders.insert("XDG_CONFIG_HOME", "rel");
        folders.insert("HOME", QString::fromStdString(home.path().string()));
        RunSaverIn(session, startedIn.path(), folders);
        EXPECT_EQ(WrittenBelow(startedIn.path()), std::vector<std::string>{});
        EXPECT_TRUE(fs::exists(home.path() / ".config" / "vorlan" / "registry.reg")) << "the file is not HOME's";
    }
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs the superuser, to run the saver as a user whose home is not ours";
    }
    {
        SCOPED_TRACE("both relative, as nobody, whose home in the user database cannot be written");
        SaverSession session;
        const testing::TempDir startedIn;
        ASSERT_NO_FATAL_FAILURE(RunAs(session, 65534, startedIn.path()));
        session.removedVariables = {"VORLAN_REGISTRY"};
        QProcessEnvironment folders;
        folders.insert("XDG_CONFIG_HOME", "rel");
        folders.insert("HOME", "rel");
        RunSaverIn(session, startedIn.path(), folders);
        EXPECT_EQ(WrittenBelow(startedIn.path()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace vorlan
