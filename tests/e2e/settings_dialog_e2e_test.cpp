// The settings dialog as a person meets it: the real program in a real X server.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>

#include "core/settings.h"
#include "saver_session.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "support/default_values.h"
#include "support/program.h"
#include "support/temp_dir.h"
#include "support/xvfb.h"

namespace vorlan {
namespace {

TEST(SettingsDialogProgram, OpensCentredAndEnterSavesTheDefaults) {
    testing::Xvfb x(1024, 768);
    ASSERT_TRUE(x.running());
    testing::TempDir dir;
    const auto registryPath = dir / "registry.reg";

    QProcess program;
    QProcessEnvironment environment = x.environment();
    environment.insert("VORLAN_REGISTRY", QString::fromStdString(registryPath.string()));
    program.setProcessEnvironment(environment);
    program.start(testing::ProgramPath(), {"/c"});
    ASSERT_TRUE(program.waitForStarted()) << program.errorString().toStdString();

    const auto window = x.waitForWindow("Vorlan Screen Saver");
    ASSERT_TRUE(window) << "no settings dialog appeared";
    const auto geometry = x.geometry(*window);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, 626);
    EXPECT_EQ(geometry->height, 323);
    EXPECT_EQ(geometry->x, (1024 - 626) / 2);
    EXPECT_EQ(geometry->y, (768 - 323) / 2);
    x.run("import", {"-window", "root", QString::fromStdString((dir / "dialog.png").string())});
    EXPECT_FALSE(std::filesystem::exists(registryPath)) << "nothing is saved before OK";

    ASSERT_TRUE(x.pressKey(*window, "Return"));
    ASSERT_TRUE(program.waitForFinished(15000)) << "Enter did not close the dialog";
    EXPECT_EQ(program.exitCode(), 0);

    RegistryFile file(registryPath);
    Registry registry(file);
    for (const auto& [name, text] : testing::kDefaultValues)
        EXPECT_EQ(registry.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, name, "<missing>").text(), text) << name;

    // Exactly the 33 values of the settings, nothing else.
    const std::string saved = testing::ReadFile(registryPath);
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '='), 33) << saved;

    Settings loaded, defaults;
    LoadSettings(loaded, registry);
    SetDefaults(defaults);
    EXPECT_EQ(loaded, defaults);
}

TEST(SettingsDialogProgram, EnterOnAReadOnlyFileSystemShowsWhyThenTheDialogAndKeepsTheFile) {
    testing::SaverSession session;
    ASSERT_TRUE(session.x.running());
    session.Store("PlaneNum", " 5");
    const std::string before = testing::ReadFile(session.file.path());
    // The program sees its folder through a read-only mount of its own, as on a read-only home.
    session.launcher = {"unshare", "-rm", "sh", "-c",
                        "mount --bind \"$1\" \"$1\" && mount -o remount,bind,ro \"$1\" && shift && exec \"$@\"", "sh",
                        QString::fromStdString(session.dir.path().string())};
    QProcess& program = session.Start({"/c"});

    const auto dialog = session.x.waitForWindow("^Vorlan Screen Saver$");
    ASSERT_TRUE(dialog) << "no settings dialog appeared";
    ASSERT_TRUE(session.x.pressKey(*dialog, "Return"));
    ASSERT_TRUE(session.WaitForProgramWindows(2)) << "no message came over the dialog";
    const QImage screen = session.Screenshot();
    screen.save(QString::fromStdString((session.dir / "read-only-message.png").string()));
    EXPECT_EQ(program.state(), QProcess::Running);

    // The message has the focus; Enter dismisses it and leaves the dialog.
    session.x.run("xdotool", {"key", "Return"});
    ASSERT_TRUE(session.WaitForProgramWindows(1)) << "the message did not go";
    EXPECT_FALSE(session.Ended(program, 500)) << "the dialog closed as if saved";
    EXPECT_EQ(testing::ReadFile(session.file.path()), before);

    session.x.run("xdotool", {"key", "Escape"});
    ASSERT_TRUE(session.Ended(program));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(testing::ReadFile(session.file.path()), before);
}

// A person wrote the value with blanks around "=": the dialog reads it (seven jets, the highest
// index six) and saves it as the only line of its name.
TEST(SettingsDialogProgram, EnterKeepsAHandWrittenValueAsTheOnlyLineOfItsName) {
    testing::SaverSession session;
    ASSERT_TRUE(session.x.running());
    testing::WriteFile(session.file.path(),
                       "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Quentaro\\Vorlan Screen Saver]\n"
                       "\"PlaneNum\" = \" 6\"\n");
    QProcess& program = session.Start({"/c"});

    const auto dialog = session.x.waitForWindow("^Vorlan Screen Saver$");
    ASSERT_TRUE(dialog) << "no settings dialog appeared";
    ASSERT_TRUE(session.x.pressKey(*dialog, "Return"));
    ASSERT_TRUE(session.Ended(program));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const std::string saved = testing::ReadFile(session.file.path());
    size_t named = 0;
    for (size_t at = saved.find("\"PlaneNum\""); at != std::string::npos; at = saved.find("\"PlaneNum\"", at + 1)) ++named;
    EXPECT_EQ(named, 1u) << saved;
    EXPECT_EQ(session.Stored("PlaneNum"), " 6");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), '='), 33) << saved;
}

// A registry file of 50 MB of blank lines opens and saves in bounded memory: within an address
// space of 3 GB, or where the sanitizer cannot run under such a limit, a resident size that it
// watches itself.
TEST(SettingsDialogProgram, EnterSavesIntoFiftyMegabytesOfBlankLinesInBoundedMemory) {
    testing::SaverSession session;
    ASSERT_TRUE(session.x.running());
    const std::string blankLines = "REGEDIT4\n\n" + std::string(size_t{50} << 20, '\n');
    testing::WriteFile(session.file.path(), blankLines);
    QProcessEnvironment extra;
    extra.insert("PULSE_SERVER", "unix:/nonexistent");
#ifdef VORLAN_SANITIZED
    extra.insert("ASAN_OPTIONS", qEnvironmentVariable("ASAN_OPTIONS") + ":hard_rss_limit_mb=1024");
#else
    session.launcher = {"sh", "-c", "ulimit -v 3000000 && exec \"$@\"", "sh"};
#endif
    QProcess& program = session.Start({"/c"}, extra);

    std::optional<QString> dialog;  // waited for only while the program runs: a bound it broke ended it
    for (int second = 0; second < 120 && !dialog && !session.Ended(program, 0); ++second)
        dialog = session.x.waitForWindow("^Vorlan Screen Saver$", 1000);
    ASSERT_TRUE(dialog) << "no settings dialog appeared; the program's exit code: " << program.exitCode();
    ASSERT_TRUE(session.x.pressKey(*dialog, "Return"));
    ASSERT_TRUE(session.Ended(program, 120000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);

    const std::string saved = testing::ReadFile(session.file.path());
    EXPECT_TRUE(saved.starts_with(blankLines)) << "the blank lines are kept";
    EXPECT_EQ(std::count(saved.begin() + static_cast<std::ptrdiff_t>(blankLines.size()), saved.end(), '='), 33);
    EXPECT_EQ(session.Stored("PlaneNum"), " 3");
}

}  // namespace
}  // namespace vorlan
