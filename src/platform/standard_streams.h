// The standard input, output and error of a process that was started with some of them closed, as
// an idle hook may start the saver.
#pragma once

namespace vorlan {

// Opens each of the three that is closed onto the null device. Otherwise the next file or socket
// opened takes its number, and whatever is written to the error output lands there: in the X
// server's connection, say, which it breaks. Called first thing.
void OpenStandardStreams();

}  // namespace vorlan
