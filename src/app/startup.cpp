#include "app/startup.h"

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <cstdio>

#include "app/report_process.h"
#include "dialogs/form_layout.h"
#include "dialogs/ssconfig.h"
#include "platform/desktop_capture.h"
#include "platform/preview_host.h"
#include "platform/screen_cover.h"
#include "platform/screen_lock.h"
#include "saver/ssform.h"
#include "shell/command_line.h"
#include "shell/settings_storage.h"
#include "shell/statistics_report.h"

namespace vorlan {

namespace {

constexpr int kHostCheckMs = 250;
// Where the full-screen modes start the cursor, so the saver hides the pointer.
constexpr int kHiddenCursor = -1;

// None without a registry file: the user has no home folder to hold either.
std::filesystem::path InstanceLockPath(const std::filesystem::path& registryPath) {
    return registryPath.empty() ? registryPath : std::filesystem::path(registryPath.string() + ".instance");
}

}  // namespace

Startup::Startup(const std::filesystem::path& registryPath)
    : registryFile_(registryPath),
      registry_(registryFile_),
      instance_(InstanceLockPath(registryPath)),
      password_(registryFile_),
      services_(session, settings, [this](QWidget* window) { return password_.VerifyScreenSavePwd(window); },
                &wave_) {
    QObject::connect(&termination_, &TerminationSignals::Received, [this] { EndFromOutside(); });
}

Startup::~Startup() = default;

int Startup::Main(const std::vector<std::string>& arguments) {
    const std::string commandText = CommandText(arguments);
    session.StartTime = std::chrono::system_clock::now();
    const char mode = SwitchOf(commandText);
    if (ShowsFrames(mode)) {
        if (const std::optional<std::string> why = WhyFramesCannotShow()) {
            std::fprintf(stderr, "%s\n", why->c_str());
            return 1;
        }
    }
    switch (mode) {
        case 'a': password_.PwdChangePasswordA(kScreenSaverProvider, nullptr); break;
        case 'c': RunSettingsDialog(); break;
        case 'p': RunPreview(commandText); break;
        case 's': RunSaver(); break;
        case 'g': RunPlay(); break;
        default: break;  // any other switch ends at once
    }
    ClosingSteps();
    return 0;
}

// The modes that show the saver window and its frames.
bool Startup::ShowsFrames(char mode) { return mode == 'p' || mode == 's' || mode == 'g'; }

void Startup::ClosingSteps() {
    if (!form_ || termination_.received() || !ReportIsDue(session, settings)) return;
    const std::string report = StatisticsReport(session, settings, form_->JetTallies(), std::chrono::system_clock::now());
    // The process an idle hook started for the lock ends with the lock: the hook waits for it
    // before it can lock again.
    if (lockEnded_ && ShowReportInAProcessOfItsOwn(report)) return;
    ShowStatisticsReport(report);
}

void Startup::RunSettingsDialog() {
    LoadSettings(settings, registry_);
    session.RunMode = kPreviewMode;
    SSconfig dialog(settings, registry_);
    CentreOnScreen(dialog);
    dialog.exec();
}

std::unique_ptr<SSForm> Startup::LoadSaverWindow() {
    return std::make_unique<SSForm>(session, settings, services_, std::make_unique<ClockRandom>(),
                                    LoadPictureHolders());
}

void Startup::RunPreview(const std::string& commandText) {
    session.RunMode = kPreviewMode;
    std::unique_ptr<SSForm> form = LoadSaverWindow();
    const std::unique_ptr<QWindow> host = AttachToHost(*form, static_cast<uint32_t>(PreviewHandle(commandText)));
    if (!host) {
        form->Unload();
        return;
    }
    form->Init_light();
    form->InitSaver(registry_);

    // The saver ends with its host window.
    const uint32_t hostId = static_cast<uint32_t>(host->winId());
    QTimer hostCheck;
    QObject::connect(&hostCheck, &QTimer::timeout, form.get(), [&] {
        if (!WindowExists(hostId)) form->Unload();
    });
    hostCheck.start(kHostCheckMs);
    ShowModal(*form);
    form.reset();
}

// Any dialog up (settings, password change, the password check over the saver) is
// cancelled, and the saver window unloads without asking for the password.
void Startup::EndFromOutside() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && dialog->isVisible()) dialog->reject();
    }
    if (shown_) shown_->Unload();
}

void Startup::RunSaver() {
    services_.cursor = CursorDisplay(kHiddenCursor);
    std::unique_ptr<SSForm> form = LoadSaverWindow();
    const bool previousInstance = instance_.previousInstance();
    const std::string isRunning = registry_.GetRegValue(HKEY_CURRENT_USER, kSettingsKey, "IsRunning", "0").text();
    if (previousInstance && isRunning == "1") {
        form->Unload();
        return;
    }
    SetIsRunning("1");
    session.RunMode = kSaverMode;
    form->InitSaver(registry_);
    // The saver is a lock: the whole screen, keyboard and pointer are its own until it unloads,
    // and no window manager has a say over its window.
    ScreenCover cover(*form);
    ScreenLock lock(*form);
    QObject::connect(form.get(), &SSForm::Unloaded, &lock, &ScreenLock::Release);
    cover.Show();
    lock.Hold();
    ShowModal(*form);
    SetIsRunning("0");
    form_ = std::move(form);
    lockEnded_ = true;
}

void Startup::RunPlay() {
    session.RunMode = kPlayMode;
    services_.cursor = CursorDisplay(kHiddenCursor);
    std::unique_ptr<SSForm> form = LoadSaverWindow();
    form->InitSaver(registry_);
    // No lock: other windows may come over it, but no window manager keeps it to one monitor.
    ScreenCover cover(*form);
    cover.Show();
    ShowModal(*form);
    form_ = std::move(form);
}

void Startup::ShowModal(SSForm& form) {
    if (termination_.received()) form.Unload();
    if (form.unloaded()) return;
    QEventLoop loop;
    QObject::connect(&form, &SSForm::Unloaded, &loop, &QEventLoop::quit);
    form.ApplyCursor();
    form.show();
    form.activateWindow();
    form.setFocus();
    shown_ = &form;
    loop.exec();
    shown_ = nullptr;
}

void Startup::SetIsRunning(const char* value) { registry_.SetRegValue(HKEY_CURRENT_USER, kSettingsKey, "IsRunning", value); }

}  // namespace vorlan
