#include <QApplication>

#include "app/startup.h"
#include "platform/registry_file.h"

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("vorlan"));

    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);

    vorlan::Startup startup(vorlan::RegistryFile::DefaultPath());
    return startup.Main(arguments);
}
