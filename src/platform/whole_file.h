// Whole files, read at once and replaced at once: the registry file is never seen half written.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vorlan {

enum class FileRead { Read, Missing, Failed };

// The folder the file lies in; "." for a bare name, so that it can still be locked and flushed.
std::filesystem::path FolderOf(const std::filesystem::path& file);
// The lock file beside `file`, which the processes agree on instead of locking the file they replace.
std::filesystem::path LockPathOf(const std::filesystem::path& file);
// Follows symbolic links to the file they end at, which need not exist yet; any other path stays as it is.
std::filesystem::path ThroughLinks(std::filesystem::path path);
// Missing only when the file surely is not there; any other trouble is Failed, with the reason in `error`,
// and `text` is left alone. What is no regular file (a FIFO, a device, a folder) is Failed, never waited on.
FileRead ReadWholeFile(const std::filesystem::path& path, std::string& text, std::error_code& error);
// Swaps in a new file written beside the old one, so that a reader or a crash sees the old or the new whole.
// The new file keeps the old one's mode; without an old one it is private (0600). What is no regular file,
// and a file whose mode lets nobody write it, is not replaced. Gives the reason when it could not; the old
// file is then untouched.
std::error_code ReplaceFile(const std::filesystem::path& path, std::string_view contents);

}  // namespace vorlan
