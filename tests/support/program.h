// Where the built program lives, for whole-program tests.
#pragma once

#include <QString>
#include <QtGlobal>

namespace vorlan::testing {

// The folder the build puts the program, its sounds and its formations in.
inline QString BinaryDir() { return QStringLiteral(VORLAN_BINARY_DIR); }
inline QString ProgramPath() { return BinaryDir() + QStringLiteral("/vorlan"); }

}  // namespace vorlan::testing
