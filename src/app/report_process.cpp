/*
 * Hands a report from this process to a fresh copy of the same program through one environment
 * variable. ShowReportInAProcessOfItsOwn base64-encodes the report into the new process's
 * environment and starts it detached, and TakeReportToShow, which main calls at start, decodes it
 * and unsets the variable.
 */
#include "app/report_process.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

namespace vorlan {

namespace {

// The report's bytes (partners' names may hold any byte), in base64.
constexpr char kReportVariable[] = "VORLAN_REPORT";

}  // namespace

bool ShowReportInAProcessOfItsOwn(const std::string& report) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kReportVariable),
                       QString::fromLatin1(QByteArray::fromStdString(report).toBase64()));
    QProcess process;
    process.setProgram(QCoreApplication::applicationFilePath());
    process.setProcessEnvironment(environment);
    // The new process reads its standard input from the null device, so it never waits on this
    // process's input.
    process.setStandardInputFile(QProcess::nullDevice());
    return process.startDetached();
}

std::optional<std::string> TakeReportToShow() {
    if (!qEnvironmentVariableIsSet(kReportVariable)) return std::nullopt;
    const QByteArray encoded = qgetenv(kReportVariable);
    qunsetenv(kReportVariable);
    return QByteArray::fromBase64(encoded).toStdString();
}

}  // namespace vorlan
