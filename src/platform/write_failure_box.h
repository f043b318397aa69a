// The message that tells the user a write to a file failed, and why.
#pragma once

#include <QString>

#include "platform/registry_file.h"

class QWidget;

namespace vorlan {

// The text of the message: what was not saved, the file, the system's reason.
QString WriteFailureText(const QString& what, const WriteFailure& failure);

// Shows it modally over `parent`, with the program's title and an OK button.
void ShowWriteFailure(QWidget* parent, const QString& what, const WriteFailure& failure);

}  // namespace vorlan
