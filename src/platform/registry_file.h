// The per-user registry file: HKEY_CURRENT_USER kept as a REGEDIT4 text file.
// It offers the registry verbs the program uses, with their status codes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "platform/file_lock.h"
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
constexpr long ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr long ERROR_MORE_DATA = 234;

// Why a write did not reach the file: the file and the system's reason.
struct WriteFailure {
    std::filesystem::path file;
    std::string reason;
};

class RegistryFile {
public:
    // How long a reader or a writer waits for another's lock. A reader then reads the file as it
    // stands, since files are only ever swapped in whole; a writer gives up, since it never writes
    // without the lock. Once a lock has outlasted it, later calls do not wait for it again until
    // they find it free.
    static constexpr std::chrono::milliseconds kLockPatience{1500};

    explicit RegistryFile(std::filesystem::path path);

    // While one lives, every key opened through the file sees one reading of it, made at the
    // start: many values are read for the cost of one.
    class Snapshot {
    public:
        explicit Snapshot(RegistryFile& file);
        ~Snapshot();
        Snapshot(const Snapshot&) = delete;
        Snapshot& operator=(const Snapshot&) = delete;

    private:
        RegistryFile& file_;
    };

    // While one lives, writes through the file change a copy of it that the keys opened meanwhile
    // see; commit() puts them all into the file in one replacement, or none of them. Writes not
    // committed are dropped.
    class Batch {
    public:
        explicit Batch(RegistryFile& file);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

        std::optional<WriteFailure> commit();

    private:
        RegistryFile& file_;
    };

    // $VORLAN_REGISTRY, else $XDG_CONFIG_HOME/vorlan/registry.reg, else ~/.config/vorlan/registry.reg,
    // the home folder being $HOME or else the user's in the user database. A relative XDG_CONFIG_HOME
    // or HOME counts as unset. Empty for a user without a home folder: such a file holds nothing, and
    // every write to it fails.
    static std::filesystem::path DefaultPath();

    const std::filesystem::path& path() const { return path_; }

    // Opens an existing key (a path below HKEY_CURRENT_USER, "\"-separated, any case).
    // The handle sees the key's values as they were when it was opened, plus its own writes
    // (in a batch, the batch's copy as it stands).
    long RegOpenKeyA(HKEY root, const std::string& subKey, HKEY* result);
    // Opens a key, creating it and every missing parent.
    long RegCreateKeyA(HKEY root, const std::string& subKey, HKEY* result);
    // With data null: gives the type and the size. With data: copies at most *size bytes;
    // ERROR_MORE_DATA (and the needed size) when the buffer is too small.
    long RegQueryValueExA(HKEY key, const std::string& name, uint32_t* type, uint8_t* data, uint32_t* size);
    // Stores the value's exact bytes and type in the file at once (in a batch, at its commit).
    long RegSetValueExA(HKEY key, const std::string& name, uint32_t type, const uint8_t* data, uint32_t size);
    long RegDeleteValueA(HKEY key, const std::string& name);
    long RegCloseKey(HKEY key);

private:
    // A document shared by the reading, the batch or the write that made it and the keys opened on it.
    using Document = std::shared_ptr<RegeditDocument>;
    struct OpenKey {
        std::string path;                      // as the caller spelled it
        std::shared_ptr<const RegeditDocument> file;  // the file as the key was opened
        std::map<std::string, std::optional<RegistryValue>> written;  // by lower-cased name; nothing once deleted
    };
    // The file as one read found it.
    struct Reading {
        long status = 0;
        std::string text;
        Document document = std::make_shared<RegeditDocument>();
    };
    using Change = std::function<long(RegeditDocument&)>;
    struct Pending {
        Reading start;                // the file's text when the batch began
        Document document;            // that file with the batch's writes
        std::vector<Change> changes;  // the writes, to make again on a file that changed since
    };
    // The outcome of one rewrite of the file.
    struct Written {
        long status = 0;
        std::filesystem::path file;
        std::error_code error;
        Document document;  // the file as written
    };

    std::filesystem::path file() const;
    Reading read();
    long view(const std::function<long(const Document&)>& use);
    long write(const Change& change, const std::function<void(const Document&)>& done);
    Written rewrite(const std::function<long(const std::string& before, Document& after)>& make);
    std::optional<WriteFailure> commit();
    OpenKey* find(HKEY key);
    HKEY remember(OpenKey key);

    std::filesystem::path path_;
    PatientLocks locks_{kLockPatience};
    std::map<HKEY, OpenKey> open_;
    HKEY nextHandle_ = 1;
    std::optional<Reading> snapshot_;
    std::optional<Pending> pending_;
};

}  // namespace vorlan
