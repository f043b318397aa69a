// The settings dialog as a person meets it: the real program in a real X server.
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>

#include "shell/registry.h"
#include "core/settings.h"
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

}  // namespace
}  // namespace vorlan
