#include "platform/program_folder.h"

#include <QCoreApplication>

namespace vorlan {

std::filesystem::path ProgramFolder() {
    if (!QCoreApplication::instance()) return {};
    // Through UTF-16, so a folder name outside ASCII survives on every platform.
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdU16String());
}

}  // namespace vorlan
