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

}  // namespace
}  // namespace vorlan
