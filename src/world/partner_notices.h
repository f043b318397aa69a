// The two short datagrams partners send beside their jet records.
#pragma once

#include <string>

namespace vorlan {

// The kill notice: "K" and the character whose code is the shooter's shot slot.
inline constexpr char kKillNotice = 'K';
inline std::string KillMessage(int slot) { return std::string{kKillNotice, static_cast<char>(slot)}; }

// The leave notice: the partner's saver has ended.
inline constexpr char kEndMessage[] = "E";

}  // namespace vorlan
