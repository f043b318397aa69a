// Folders the environment names for a user's files (HOME, XDG_CONFIG_HOME, ...). Only an absolute
// one names a folder: a relative one would put files below whatever folder the program started
// in, so it counts as unset, as the XDG base directory rules have it.
#pragma once

#include <filesystem>
#include <optional>

namespace vorlan {

// The folder the variable names; nothing when it is unset, empty or relative.
std::optional<std::filesystem::path> FolderFromEnvironment(const char* name);

// Takes each such variable that is relative out of this process's environment, so that every
// library in the process (the sound server's client writes below XDG_CONFIG_HOME) and every
// process it starts follows the same rule. Called first thing, before any library reads them.
void ForgetRelativeFolders();

}  // namespace vorlan
