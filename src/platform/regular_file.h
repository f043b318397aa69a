// Opening files that must be plain files. Whatever else may stand at their path (a FIFO, a device,
// a folder) is refused, and nothing ever waits on it.
#pragma once

#include <filesystem>
#include <system_error>

namespace vorlan {

// Our own reasons why a file could not be used, beside the system's.
enum class FileError {
    NotARegularFile = 1,
    LockedByAnother,
    UnknownEncoding,  // a registry file in an encoding the program cannot read
    NoHomeFolder,     // the user has no home folder to keep the registry file in
};
std::error_code make_error_code(FileError error);

enum class FileOpen { Read, ReadWriteCreate };

// Opens the regular file at `path` (symbolic links followed): to read it, or to read and write it,
// creating it with mode 0600 when nothing stands there. The descriptor is not inherited by programs
// this process starts. Gives the descriptor, or -1 with the reason in
// `error`: the system's (no_such_file_or_directory when nothing stands there), is_a_directory, or
// FileError::NotARegularFile.
int OpenRegularFile(const std::filesystem::path& path, FileOpen how, std::error_code& error);

// Why what stands at a path cannot be used as a plain file: is_a_directory or
// FileError::NotARegularFile; nothing for a regular file, or for none at all.
std::error_code WhyNotAPlainFile(std::filesystem::file_type type);

// What the last failed system call said; an unknown failure when it said nothing.
std::error_code SystemError();

}  // namespace vorlan

template <>
struct std::is_error_code_enum<vorlan::FileError> : std::true_type {};
