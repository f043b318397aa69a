// The program's entry: the command line chooses a run mode, whose window is
// shown modally; when it closes, the closing steps run.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/session.h"
#include "core/settings.h"
#include "dialogs/ssconfig.h"
#include "platform/instance_lock.h"
#include "platform/password.h"
#include "platform/registry_file.h"
#include "platform/termination_signals.h"
#include "platform/wave_output.h"
#include "shell/registry.h"
#include "shell/settings_storage.h"
#include "shell/system_services.h"

namespace vorlan {

class SSForm;

class Startup {
public:
    explicit Startup(const std::filesystem::path& registryPath);
    ~Startup();

    // Runs the switch of the command line; returns the program's exit code.
    int Main(const std::vector<std::string>& arguments);

    Session session;
    Settings settings;

private:
    static bool ShowsFrames(char mode);
    void RunSettingsDialog();
    void RunPreview(const std::string& commandText);
    void RunSaver();
    void RunPlay();
    std::unique_ptr<SSForm> LoadSaverWindow();
    void ShowModal(SSForm& form);
    void SetIsRunning(const char* value);
    void ClosingSteps();
    void EndFromOutside();

    RegistryFile registryFile_;
    Registry registry_;
    InstanceLock instance_;
    WaveOutput wave_;
    ScreenSaverPassword password_;
    SystemServices services_;
    // The session's window, kept after it closes for the report to read its jets.
    std::unique_ptr<SSForm> form_;
    // The saver window while its modal show runs.
    SSForm* shown_ = nullptr;
    // The session was a lock ("s"), now over.
    bool lockEnded_ = false;
    // A signal from outside ends the session as an unload without the gate, and no report waits.
    TerminationSignals termination_;
};

}  // namespace vorlan
