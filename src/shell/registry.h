// The registry access layer: read one value with a default, write one text value.
// Every call opens the key, does one thing and closes it; failures never surface.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <variant>

#include "platform/registry_file.h"

namespace vorlan {

// What a read gives: text, a 32-bit number, or nothing.
class RegValue {
public:
    RegValue() = default;
    static RegValue Text(std::string text) { return RegValue(std::move(text)); }
    static RegValue Number(int32_t number) { return RegValue(number); }

    bool isText() const { return std::holds_alternative<std::string>(value_); }
    bool isNumber() const { return std::holds_alternative<int32_t>(value_); }
    bool isEmpty() const { return std::holds_alternative<std::monostate>(value_); }

    // As a caller that needs text sees it: a number as its digits, empty as "".
    std::string text() const;

    bool operator==(const RegValue&) const = default;

private:
    explicit RegValue(std::string text) : value_(std::move(text)) {}
    explicit RegValue(int32_t number) : value_(number) {}
    std::variant<std::monostate, std::string, int32_t> value_;
};

class Registry {
public:
    explicit Registry(RegistryFile& file) : file_(file) {}

    RegValue GetRegValue(HKEY root, const std::string& subKey, const std::string& name,
                         const std::string& defaultValue);
    void SetRegValue(HKEY root, const std::string& subKey, const std::string& name, const std::string& value);

    // The reads inside `reads` all see one reading of the file.
    void ReadAtOnce(const std::function<void()>& reads);
    // The writes inside `writes` reach the file in one replacement, all or none; gives why
    // they did not, which the verbs alone never tell.
    std::optional<WriteFailure> WriteAtOnce(const std::function<void()>& writes);

    // Cuts a text at its first zero character.
    static std::string TrimNull(const std::string& text);

private:
    RegValue QueryValueEx(HKEY key, const std::string& name, const std::string& defaultValue);

    RegistryFile& file_;
};

}  // namespace vorlan
