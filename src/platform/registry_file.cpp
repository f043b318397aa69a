#include "platform/registry_file.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <system_error>
#include <utility>

#include "platform/file_lock.h"
#include "platform/whole_file.h"

namespace vorlan {
namespace {

namespace fs = std::filesystem;

constexpr long kErrorInvalidParameter = 87;
constexpr long kErrorBadPathname = 161;

const char* NonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

}  // namespace

RegistryFile::RegistryFile(std::filesystem::path path) : path_(std::move(path)) {}

std::filesystem::path RegistryFile::DefaultPath() {
    if (const char* file = NonEmptyEnv("VORLAN_REGISTRY")) return file;
    const fs::path inConfig = fs::path("vorlan") / "registry.reg";
    if (const char* config = NonEmptyEnv("XDG_CONFIG_HOME")) return fs::path(config) / inConfig;
#ifdef _WIN32
    if (const char* appData = NonEmptyEnv("APPDATA")) return fs::path(appData) / inConfig;
#endif
    if (const char* home = NonEmptyEnv("HOME")) return fs::path(home) / ".config" / inConfig;
    return fs::path(".config") / inConfig;
}

// Reads under a shared lock, so that no writer is halfway.
long RegistryFile::load(RegeditDocument& document) const {
    FileLock lock;
    if (std::error_code error; fs::is_directory(FolderOf(path_), error)) {
        lock = FileLock(LockPathOf(path_), LockMode::Shared);
    }
    std::string text;
    switch (ReadWholeFile(path_, text)) {
        case FileRead::Missing: return ERROR_FILE_NOT_FOUND;
        case FileRead::Failed: return ERROR_ACCESS_DENIED;
        case FileRead::Read: break;
    }
    document = RegeditDocument(text);
    return ERROR_SUCCESS;
}

// Every write reads the file afresh under the exclusive lock, so that values other processes
// wrote in between survive; the file is replaced only when its text changed.
template <typename Change>
long RegistryFile::modify(Change change, RegeditDocument& document) const {
    if (!CreatePrivateFolder(FolderOf(path_))) return ERROR_ACCESS_DENIED;
    const FileLock lock(LockPathOf(path_), LockMode::Exclusive);
    if (!lock.held()) return ERROR_ACCESS_DENIED;
    std::string before;
    const FileRead read = ReadWholeFile(path_, before);
    if (read == FileRead::Failed) return ERROR_ACCESS_DENIED;
    document = RegeditDocument(before);
    if (const long status = change(document); status != ERROR_SUCCESS) return status;
    const std::string after = document.text();
    if (read == FileRead::Read && after == before) return ERROR_SUCCESS;
    return ReplaceFile(path_, after) ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

RegistryFile::OpenKey* RegistryFile::find(HKEY key) {
    const auto found = open_.find(key);
    return found == open_.end() ? nullptr : &found->second;
}

HKEY RegistryFile::remember(OpenKey key) {
    while (nextHandle_ == 0 || nextHandle_ == HKEY_CURRENT_USER || open_.contains(nextHandle_)) ++nextHandle_;
    const HKEY handle = nextHandle_++;
    open_.emplace(handle, std::move(key));
    return handle;
}

long RegistryFile::RegOpenKeyA(HKEY root, const std::string& subKey, HKEY* result) {
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    if (!result) return kErrorInvalidParameter;
    const std::optional<std::string> path = RegeditDocument::KeyPathOf(subKey);
    if (!path) return ERROR_FILE_NOT_FOUND;
    RegeditDocument document;
    if (const long status = load(document); status != ERROR_SUCCESS) return status;
    if (!document.hasKey(*path)) return ERROR_FILE_NOT_FOUND;
    *result = remember({*path, document.valuesOf(*path)});
    return ERROR_SUCCESS;
}

long RegistryFile::RegCreateKeyA(HKEY root, const std::string& subKey, HKEY* result) {
    if (root != HKEY_CURRENT_USER) return ERROR_INVALID_HANDLE;
    if (!result) return kErrorInvalidParameter;
    const std::optional<std::string> path = RegeditDocument::KeyPathOf(subKey);
    if (!path) return kErrorBadPathname;
    RegeditDocument document;
    const long status = modify(
        [&](RegeditDocument& file) {
            if (!file.hasKey(*path)) file.addKey(*path);
            return ERROR_SUCCESS;
        },
        document);
    if (status != ERROR_SUCCESS) return status;
    *result = remember({*path, document.valuesOf(*path)});
    return ERROR_SUCCESS;
}

long RegistryFile::RegQueryValueExA(HKEY key, const std::string& name, uint32_t* type, uint8_t* data, uint32_t* size) {
    const OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (data && !size) return kErrorInvalidParameter;
    const auto found = open->values.find(RegeditDocument::LowerCase(name));
    if (found == open->values.end()) return ERROR_FILE_NOT_FOUND;
    const RegistryValue& value = found->second;
    const auto needed = static_cast<uint32_t>(value.data.size());
    if (type) *type = value.type;
    if (data && *size < needed) {
        *size = needed;
        return ERROR_MORE_DATA;
    }
    if (data) std::copy(value.data.begin(), value.data.end(), data);
    if (size) *size = needed;
    return ERROR_SUCCESS;
}

long RegistryFile::RegSetValueExA(HKEY key, const std::string& name, uint32_t type, const uint8_t* data,
                                  uint32_t size) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    if (!RegeditDocument::CanStoreName(name) || (!data && size > 0)) return kErrorInvalidParameter;
    const RegistryValue value{type, data ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>()};
    RegeditDocument document;
    const long status = modify(
        [&](RegeditDocument& file) {
            file.set(open->path, name, value);
            return ERROR_SUCCESS;
        },
        document);
    if (status == ERROR_SUCCESS) open->values[RegeditDocument::LowerCase(name)] = value;
    return status;
}

long RegistryFile::RegDeleteValueA(HKEY key, const std::string& name) {
    OpenKey* open = find(key);
    if (!open) return ERROR_INVALID_HANDLE;
    RegeditDocument document;
    const long status = modify(
        [&](RegeditDocument& file) { return file.remove(open->path, name) ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND; },
        document);
    if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
        open->values.erase(RegeditDocument::LowerCase(name));
    }
    return status;
}

long RegistryFile::RegCloseKey(HKEY key) {
    if (key == HKEY_CURRENT_USER) return ERROR_SUCCESS;
    return open_.erase(key) > 0 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

}  // namespace vorlan
