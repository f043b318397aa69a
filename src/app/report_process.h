// The report that follows a lock, shown by a process of its own. The process that an idle hook
// started for the lock (xss-lock, xautolock) then ends with the lock, and the hook, which waits for
// it, can lock again while the report is still up.
#pragma once

#include <optional>
#include <string>

namespace vorlan {

// Starts another process of this program that shows the report until the user dismisses it;
// false when none could be started.
bool ShowReportInAProcessOfItsOwn(const std::string& report);

// The report this process was started to show, if it was; taken out of the environment, so nothing
// this process starts sees it.
std::optional<std::string> TakeReportToShow();

}  // namespace vorlan
