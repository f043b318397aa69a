/*
 * Builds the text of a failed-write message, with what failed, the file and the reason, and shows
 * it in a modal critical box with an OK button.
 */
#include "platform/write_failure_box.h"

#include <QMessageBox>

namespace vorlan {

QString WriteFailureText(const QString& what, const WriteFailure& failure) {
    return what + QStringLiteral("\n\nFile: ") + QString::fromStdString(failure.file.string()) +
           QStringLiteral("\nReason: ") + QString::fromStdString(failure.reason) +
           QStringLiteral("\n\nThe file was left as it was.");
}

void ShowWriteFailure(QWidget* parent, const QString& what, const WriteFailure& failure) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Vorlan Screen Saver"), WriteFailureText(what, failure),
                    QMessageBox::Ok, parent);
    // exec blocks until the user closes the box.
    box.exec();
}

}  // namespace vorlan
