// Loading the settings from the registry and saving them there.
#pragma once

#include <optional>

#include "core/settings.h"
#include "platform/registry_file.h"

namespace vorlan {

class Registry;

inline constexpr char kSettingsKey[] = "Software\\Quentaro\\Vorlan Screen Saver";
inline constexpr char kDesktopKey[] = "Control Panel\\desktop";

void LoadSettings(Settings& settings, Registry& registry);
// Gives why the settings did not reach the file; the file then holds what it held before.
[[nodiscard]] std::optional<WriteFailure> SaveSettings(Settings& settings, Registry& registry);

}  // namespace vorlan
