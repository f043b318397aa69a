// The end-of-session report: kills, deaths and scores per jet and per player.
#pragma once

#include <chrono>
#include <string>
#include <vector>

namespace vorlan {

struct JetTally;
struct Session;
struct Settings;

// Whether the report is due once the session's window has closed.
bool ReportIsDue(const Session& session, const Settings& settings);

// A time span as the hours, minutes and seconds of a time of day: whole days are lost.
std::string ClockText(std::chrono::seconds span);

// The report's text, lines ended by CR and columns by TAB, as of `now`; `jets`
// holds the counters of every jet in play, in order.
std::string StatisticsReport(const Session& session, const Settings& settings, const std::vector<JetTally>& jets,
                             std::chrono::system_clock::time_point now);

// The text with every TAB widened to the next stop and every CR made a line feed.
std::string ExpandTabs(const std::string& text, int stop);

// Shows the report in a message box and waits until the user dismisses it.
void ShowStatisticsReport(const std::string& report);

}  // namespace vorlan
