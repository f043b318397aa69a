// The per-user registry file: HKEY_CURRENT_USER kept as a REGEDIT4 text file.
// It offers the registry verbs the program uses, with their status codes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "platform/regedit_document.h"

namespace vorlan {

using HKEY = uint32_t;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

constexpr uint32_t REG_NONE = 0;
constexpr uint32_t REG_SZ = 1;
constexpr uint32_t REG_EXPAND_SZ = 2;
constexpr uint32_t REG_BINARY = 3;
constexpr uint32_t REG_DWORD = 4;
constexpr uint32_t REG_MULTI_SZ = 7;

constexpr long ERROR_SUCCESS = 0;
constexpr long ERROR_FILE_NOT_FOUND = 2;
constexpr long ERROR_ACCESS_DENIED = 5;
constexpr long ERROR_INVALID_HANDLE = 6;
constexpr long ERROR_MORE_DATA = 234;

class RegistryFile {
public:
    explicit RegistryFile(std::filesystem::path path);

    // $VORLAN_REGISTRY, else $XDG_CONFIG_HOME/vorlan/registry.reg, else ~/.config/vorlan/registry.reg.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return path_; }

    // Opens an existing key (a path below HKEY_CURRENT_USER, "\"-separated, any case).
    // The handle sees the key's values as they were when it was opened, plus its own writes.
    long RegOpenKeyA(HKEY root, const std::string& subKey, HKEY* result);
    // Opens a key, creating it and every missing parent.
    long RegCreateKeyA(HKEY root, const std::string& subKey, HKEY* result);
    // With data null: gives the type and the size. With data: copies at most *size bytes;
    // ERROR_MORE_DATA (and the needed size) when the buffer is too small.
    long RegQueryValueExA(HKEY key, const std::string& name, uint32_t* type, uint8_t* data, uint32_t* size);
    // Stores the value's exact bytes and type in the file at once.
    long RegSetValueExA(HKEY key, const std::string& name, uint32_t type, const uint8_t* data, uint32_t size);
    long RegDeleteValueA(HKEY key, const std::string& name);
    long RegCloseKey(HKEY key);

private:
    struct OpenKey {
        std::string path;                             // as the caller spelled it
        std::map<std::string, RegistryValue> values;  // by lower-cased name
    };

    long load(RegeditDocument& document) const;
    template <typename Change>
    long modify(Change change, RegeditDocument& document) const;
    OpenKey* find(HKEY key);
    HKEY remember(OpenKey key);

    std::filesystem::path path_;
    std::map<HKEY, OpenKey> open_;
    HKEY nextHandle_ = 1;
};

}  // namespace vorlan
