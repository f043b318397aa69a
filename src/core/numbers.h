// The number rules every layer shares: rounding, the integer part, the
// written form of a number and reading the number a text starts with.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan {

// Rounds to the nearest whole number, halves to even (2.5 -> 2, 3.5 -> 4).
double Nearest(double value);

// The largest whole number not above the value.
double IntegerPart(double value);

// Nearest whole number as a 16-bit or 32-bit integer; values beyond the
// type's range are clamped to it, and NaN gives 0.
int16_t NearestInt16(double value);
int32_t NearestInt32(double value);

// A number as text, with a leading blank when it is not negative: " 3", "-1", " 2.5".
std::string Str(double value);

// A whole number's digits without any blank: "3", "-1".
std::string Digits(double value);

// The decimal number at the start of a text: blanks before it are skipped and
// reading stops at the first character that cannot continue it. No number gives 0.
double LeadingNumber(std::string_view text);

// The same, or nothing when the text does not start with a number.
std::optional<double> LeadingNumberIfAny(std::string_view text);

// The low 16 bits of a sum, as a signed 16-bit value.
int16_t Sum16(int32_t a, int32_t b);

}  // namespace vorlan
