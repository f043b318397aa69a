#include "platform/password.h"

#include <crypt.h>

#include <QPointer>
#include <algorithm>
#include <cstring>
#include <memory>

#include "platform/password_dialogs.h"

namespace vorlan {
namespace {

// libcrypt's scratch space is large and keeps a copy of the phrase:
// it lives on the heap and is wiped before it is freed.
class CryptScratch {
public:
    CryptScratch() : data_(std::make_unique<crypt_data>()) {}
    ~CryptScratch() { explicit_bzero(data_.get(), sizeof(crypt_data)); }
    CryptScratch(const CryptScratch&) = delete;
    CryptScratch& operator=(const CryptScratch&) = delete;

    crypt_data* get() const { return data_.get(); }

private:
    std::unique_ptr<crypt_data> data_;
};

// crypt takes a C string: a zero byte inside would silently cut the password short.
bool Hashable(const std::string& password) {
    return password.size() < CRYPT_MAX_PASSPHRASE_SIZE && password.find('\0') == std::string::npos;
}

std::optional<std::string> Crypt(const std::string& password, const char* setting) {
    if (!Hashable(password)) return std::nullopt;
    CryptScratch scratch;
    const char* hash = crypt_rn(password.c_str(), setting, scratch.get(), sizeof(crypt_data));
    if (!hash || hash[0] == '*') return std::nullopt;
    return std::string(hash);
}

// Looks at every byte, so the time taken does not tell how much of a guess was right.
bool SameText(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    unsigned char difference = 0;
    for (size_t k = 0; k < a.size(); ++k) difference |= static_cast<unsigned char>(a[k] ^ b[k]);
    return difference == 0;
}

std::string UpToZero(const std::vector<char>& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    return text.substr(0, text.find('\0'));
}

}  // namespace

std::optional<std::string> HashPassword(const std::string& password) {
    char setting[CRYPT_GENSALT_OUTPUT_SIZE] = {};
    // No prefix: libcrypt's default method, salted from the system's random source.
    if (!crypt_gensalt_rn(nullptr, 0, nullptr, 0, setting, sizeof setting)) return std::nullopt;
    return Crypt(password, setting);
}

bool MatchesHash(const std::string& password, const std::string& hash) {
    if (hash.empty()) return false;
    const std::optional<std::string> computed = Crypt(password, hash.c_str());
    return computed && SameText(*computed, hash);
}

bool ScreenSaverPassword::VerifyScreenSavePwd(QWidget* window) {
    // The saver window may go away under the dialog; the guard then holds null.
    QPointer<PasswordCheckDialog> dialog = new PasswordCheckDialog(*this, window);
    const bool accepted = dialog->exec() == QDialog::Accepted;
    delete dialog.data();
    return accepted;
}

void ScreenSaverPassword::PwdChangePasswordA(const std::string& provider, QWidget* owner) {
    if (provider != kScreenSaverProvider) return;
    QPointer<PasswordChangeDialog> dialog = new PasswordChangeDialog(*this, owner);
    dialog->exec();
    delete dialog.data();
}

void ScreenSaverPassword::shutTriesFor(std::chrono::milliseconds wait) {
    nextTry_ = std::chrono::steady_clock::now() + wait;
}

std::chrono::milliseconds ScreenSaverPassword::untilNextTry() const {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(nextTry_ - std::chrono::steady_clock::now());
    return std::max(left, std::chrono::milliseconds(0));
}

bool ScreenSaverPassword::hasPassword() { return !storedHash().empty(); }

bool ScreenSaverPassword::check(const std::string& password) { return MatchesHash(password, storedHash()); }

std::optional<WriteFailure> ScreenSaverPassword::store(const std::string& password) {
    const std::optional<std::string> hash = password.empty() ? std::string() : HashPassword(password);
    if (!hash) return WriteFailure{file_.path(), "The password cannot be hashed."};
    RegistryFile::Batch batch(file_);
    if (password.empty()) {
        removeValue(kPasswordHashValue);
        setText(kUsePasswordValue, "0");
    } else {
        setText(kPasswordHashValue, *hash);
        setText(kUsePasswordValue, "1");
    }
    return batch.commit();
}

// Whatever the value holds up to its first zero byte; any type counts, so a value
// that is not one of our hashes still asks for a password (and matches none).
std::string ScreenSaverPassword::storedHash() {
    HKEY key = 0;
    if (file_.RegOpenKeyA(HKEY_CURRENT_USER, kPasswordKey, &key) != ERROR_SUCCESS) return {};
    uint32_t type = 0;
    uint32_t size = 0;
    std::vector<char> bytes;
    if (file_.RegQueryValueExA(key, kPasswordHashValue, &type, nullptr, &size) == ERROR_SUCCESS) {
        bytes.resize(size);
        if (file_.RegQueryValueExA(key, kPasswordHashValue, &type, reinterpret_cast<uint8_t*>(bytes.data()),
                                   &size) != ERROR_SUCCESS)
            size = 0;
        bytes.resize(size);
    }
    file_.RegCloseKey(key);
    return UpToZero(bytes);
}

long ScreenSaverPassword::setText(const std::string& name, const std::string& text) {
    HKEY key = 0;
    long status = file_.RegCreateKeyA(HKEY_CURRENT_USER, kPasswordKey, &key);
    if (status != ERROR_SUCCESS) return status;
    status = file_.RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(text.data()),
                                  static_cast<uint32_t>(text.size()));
    file_.RegCloseKey(key);
    return status;
}

// Removing a value that is not there is no failure.
long ScreenSaverPassword::removeValue(const std::string& name) {
    HKEY key = 0;
    long status = file_.RegOpenKeyA(HKEY_CURRENT_USER, kPasswordKey, &key);
    if (status == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (status != ERROR_SUCCESS) return status;
    status = file_.RegDeleteValueA(key, name);
    file_.RegCloseKey(key);
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

}  // namespace vorlan
