// The screen-saver password: a salted libcrypt hash kept in the registry file,
// never the password itself, with the dialogs that check and change it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/registry_file.h"

class QWidget;

namespace vorlan {

inline constexpr char kPasswordKey[] = "Control Panel\\desktop";
inline constexpr char kPasswordHashValue[] = "ScreenSave_Data";
inline constexpr char kUsePasswordValue[] = "ScreenSaveUsePassword";
// The only password provider this platform has.
inline constexpr char kScreenSaverProvider[] = "SCRSAVE";

// A fresh salted hash of the password (libcrypt's default method), or nothing
// when the password cannot be hashed (too long, a zero byte inside, no entropy).
std::optional<std::string> HashPassword(const std::string& password);

// True when the password hashes to the given hash; a malformed hash matches nothing.
bool MatchesHash(const std::string& password, const std::string& hash);

class ScreenSaverPassword {
public:
    explicit ScreenSaverPassword(RegistryFile& file) : file_(file) {}

    // The check dialog over the saver window; true when the right password was typed.
    // It fails closed: without a hash that can be read, no password is right.
    bool VerifyScreenSavePwd(QWidget* window);

    // The change dialog; for any provider but "SCRSAVE" it does nothing.
    void PwdChangePasswordA(const std::string& provider, QWidget* owner);

    bool hasPassword();
    // The password as UTF-8 bytes. Without a stored hash (none, empty, or a file that
    // cannot be read) no password is right.
    bool check(const std::string& password);
    // Stores the hash and switches the password on, or, for an empty password, removes
    // the hash and switches it off, both in one write. Gives why when the password cannot
    // be hashed or the registry file cannot be written; nothing changes then.
    std::optional<WriteFailure> store(const std::string& password);

    // After a wrong password the next try waits a moment, in a new dialog as well.
    void shutTriesFor(std::chrono::milliseconds wait);
    std::chrono::milliseconds untilNextTry() const;

private:
    std::string storedHash();
    long setText(const std::string& name, const std::string& text);
    long removeValue(const std::string& name);

    RegistryFile& file_;
    std::chrono::steady_clock::time_point nextTry_;
};

}  // namespace vorlan
