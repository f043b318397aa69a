// Ending the process once the program has closed everything of its own.
#pragma once

namespace vorlan {

// Flushes the standard streams and ends the process with `code` without running
// the libraries' static destructors. In a sanitizer build the leak check runs
// first, as it would at a normal exit.
[[noreturn]] void EndProcess(int code);

}  // namespace vorlan
