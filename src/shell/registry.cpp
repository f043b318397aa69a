/*
 * Reads and writes single registry values through a RegistryFile, each call opening a key, doing
 * one query or set, and closing it. A read comes back as a RegValue holding text, a 32-bit number
 * or nothing. ReadAtOnce and WriteAtOnce run a group of such calls under one snapshot or one batch
 * of the file.
 */
#include "shell/registry.h"

#include <cstring>

namespace vorlan {

std::string RegValue::text() const {
    if (const auto* text = std::get_if<std::string>(&value_)) return *text;
    if (const auto* number = std::get_if<int32_t>(&value_)) return std::to_string(*number);
    return {};
}

RegValue Registry::GetRegValue(HKEY root, const std::string& subKey, const std::string& name,
                               const std::string& defaultValue) {
    HKEY key = 0;
    // The open's result is not looked at; the query that follows decides what is returned.
    file_.RegOpenKeyA(root, subKey, &key);
    RegValue result = QueryValueEx(key, name, defaultValue);
    file_.RegCloseKey(key);
    return result;
}

RegValue Registry::QueryValueEx(HKEY key, const std::string& name, const std::string& defaultValue) {
    uint32_t type = 0;
    uint32_t size = 0;
    // The first query passes no buffer, so it only learns the value's type and size.
    if (file_.RegQueryValueExA(key, name, &type, nullptr, &size) != ERROR_SUCCESS) return RegValue::Text(defaultValue);

    uint32_t freshType = 0;
    if (type == REG_SZ) {
        std::string buffer(size, ' ');
        // A value that changes or vanishes between the two queries gives an empty RegValue, not
        // the default.
        if (file_.RegQueryValueExA(key, name, &freshType, reinterpret_cast<uint8_t*>(buffer.data()), &size) !=
            ERROR_SUCCESS)
            return {};
        // The second query may report a different size, so the buffer is cut to it before trimming
        // at the first zero.
        buffer.resize(size);
        return RegValue::Text(TrimNull(buffer));
    }

    // Anything else is read as one 32-bit number; a value of any other size
    // cannot be one, so it counts as missing rather than being half read.
    if (size != sizeof(int32_t)) return RegValue::Text(defaultValue);
    uint8_t bytes[sizeof(int32_t)] = {};
    if (file_.RegQueryValueExA(key, name, &freshType, bytes, &size) != ERROR_SUCCESS) return {};
    int32_t number = 0;
    std::memcpy(&number, bytes, sizeof number);  // the registry keeps numbers little-endian, as this machine does
    return RegValue::Number(number);
}

std::string Registry::TrimNull(const std::string& text) {
    // For "abc\0\0" this gives "abc"; a text with no zero is returned whole.
    const size_t zero = text.find('\0');
    return zero == std::string::npos ? text : text.substr(0, zero);
}

void Registry::SetRegValue(HKEY root, const std::string& subKey, const std::string& name, const std::string& value) {
    HKEY key = 0;
    file_.RegCreateKeyA(root, subKey, &key);
    // The stored size is value.size(), so no terminating zero is written.
    file_.RegSetValueExA(key, name, REG_SZ, reinterpret_cast<const uint8_t*>(value.data()),
                         static_cast<uint32_t>(value.size()));
    file_.RegCloseKey(key);
}

void Registry::ReadAtOnce(const std::function<void()>& reads) {
    // The snapshot stays alive while every read in `reads` runs.
    const RegistryFile::Snapshot snapshot(file_);
    reads();
}

std::optional<WriteFailure> Registry::WriteAtOnce(const std::function<void()>& writes) {
    RegistryFile::Batch batch(file_);
    writes();
    // Gives no value when the batch reaches the file, or the failure otherwise.
    return batch.commit();
}

}  // namespace vorlan
