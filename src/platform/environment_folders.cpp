/*
 * Reads a user-folder variable only when its value is absolute, and takes out of the environment
 * each listed variable whose value is relative.
 */
#include "platform/environment_folders.h"

#include <cstdlib>

namespace vorlan {

namespace {

const char* const kFolderVariables[] = {
    "HOME",           "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
    "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "APPDATA",       "LOCALAPPDATA",
};

bool IsRelative(const char* value) { return value && *value && !std::filesystem::path(value).is_absolute(); }

}  // namespace

std::optional<std::filesystem::path> FolderFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (!value || !*value || IsRelative(value)) return std::nullopt;
    return std::filesystem::path(value);
}

void ForgetRelativeFolders() {
    for (const char* name : kFolderVariables) {
        // IsRelative is false for unset or empty values, so only set, non-empty, relative
        // variables are taken out.
        if (!IsRelative(std::getenv(name))) continue;
#ifdef _WIN32
        _putenv_s(name, "");
#else
        unsetenv(name);
#endif
    }
}

}  // namespace vorlan
