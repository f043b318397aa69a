// Prepares the loaded saver window for its run: screen size, settings, the
// world's tables, the desktop picture with the credit, sounds, sockets, timers.
#pragma once

namespace vorlan {

class Registry;
class SSForm;
class SystemServices;
struct Session;
struct Settings;

inline constexpr char kCredit[] = "Made By Quentaro";

void InitSaver(SSForm& form, Session& session, Settings& settings, Registry& registry, SystemServices& services);

// Where the credit starts: 60 pixels left of the screen's centre, on the top edge.
int CreditLeft(int screenW);

}  // namespace vorlan
