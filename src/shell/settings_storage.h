// Loading the settings from the registry and saving them there.
#pragma once

#include "core/settings.h"

namespace vorlan {

class Registry;

inline constexpr char kSettingsKey[] = "Software\\Quentaro\\Vorlan Screen Saver";
inline constexpr char kDesktopKey[] = "Control Panel\\desktop";

void LoadSettings(Settings& settings, Registry& registry);
void SaveSettings(Settings& settings, Registry& registry);

}  // namespace vorlan
