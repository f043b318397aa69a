#include <QApplication>

#include "app/report_process.h"
#include "app/startup.h"
#include "platform/display_connection.h"
#include "platform/environment_folders.h"
#include "platform/process_exit.h"
#include "platform/registry_file.h"
#include "platform/standard_streams.h"
#include "shell/statistics_report.h"

int main(int argc, char* argv[]) {
    vorlan::OpenStandardStreams();
    vorlan::ForgetRelativeFolders();
    const std::unique_ptr<QApplication> application = vorlan::ConnectToTheDisplay(argc, argv);
    application->setApplicationName(QStringLiteral("vorlan"));
    if (const std::optional<std::string> report = vorlan::TakeReportToShow()) {
        vorlan::ShowStatisticsReport(*report);
        vorlan::EndProcess(0);
    }

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

    int code = 0;
    {
        vorlan::Startup startup(vorlan::RegistryFile::DefaultPath());
        code = startup.Main(arguments);
    }  // every window, socket and sound output of the program is closed here
    // Qt 6.4's PulseAudio backend drops its server connection in a static destructor,
    // which now and then races with the server's last answers and aborts: the process
    // ends without the libraries' static destructors.
    vorlan::EndProcess(code);
}
