/*
 * Turns numbers into text and text into numbers, and rounds and clamps them. Nearest rounds halves
 * to even, and NearestClamped builds the clamped integer conversions on it. Digits writes a number
 * with a point whatever the locale, and Str adds a leading blank. LeadingNumberIfAny scans a
 * number's extent by hand and leaves the conversion to std::from_chars; PowerOfTen only settles
 * which way an out-of-range result falls.
 */
#include "core/numbers.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace vorlan {

double Nearest(double value) {
    if (!std::isfinite(value)) return value;
    const double floor = std::floor(value);
    const double fraction = value - floor;
    // Example: for 2.5 the floor is 2 and the fraction 0.5, so the even test below decides it; 2.7
    // has fraction 0.7 and gives 3.
    if (fraction < 0.5) return floor;
    if (fraction > 0.5) return floor + 1;
    // Negative halves work too: for -2.5 the floor is -3 and fmod(-3, 2) is -1, so the result is
    // -2, the even neighbour.
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

double IntegerPart(double value) { return std::floor(value); }

namespace {

template <typename Int>
Int NearestClamped(double value) {
    // NaN fails every comparison below, so it must be caught first; infinities pass through
    // Nearest unchanged and are clamped.
    if (std::isnan(value)) return 0;
    const double rounded = Nearest(value);
    if (rounded <= std::numeric_limits<Int>::min()) return std::numeric_limits<Int>::min();
    if (rounded >= std::numeric_limits<Int>::max()) return std::numeric_limits<Int>::max();
    return static_cast<Int>(rounded);
}

// The power of ten of a number's first significant digit: "0.05" gives -2, "120e3" gives 5.
// It tells a number too small for a double from one too large, with or without an exponent.
long long PowerOfTen(std::string_view number) {
    constexpr long long kFarBeyondAnyDouble = 1'000'000'000;
    // Example "120e3": the digits part is "120" and, with no point, the point sits at its end (3).
    // The first significant digit is at 0, so the power is 3 - 0 - 1 = 2. The exponent adds 3,
    // giving 5.
    if (number.front() == '-' || number.front() == '+') number.remove_prefix(1);
    const size_t exponentAt = std::min(number.find_first_of("eE"), number.size());
    const std::string_view digits = number.substr(0, exponentAt);
    const size_t point = std::min(digits.find('.'), digits.size());
    const size_t significant = digits.find_first_of("123456789");
    // All zeros, such as "0.000", has no significant digit and gives 0.
    if (significant == std::string_view::npos) return 0;
    long long power = significant < point ? static_cast<long long>(point - significant) - 1
                                          : -static_cast<long long>(significant - point);
    if (exponentAt < number.size()) {
        std::string_view exponent = number.substr(exponentAt + 1);
        const bool negative = exponent.front() == '-';
        if (exponent.front() == '-' || exponent.front() == '+') exponent.remove_prefix(1);
        long long value = 0;
        // Capping every step keeps a long exponent from overflowing while leaving it far beyond
        // any double's range.
        for (char c : exponent) value = std::min(value * 10 + (c - '0'), kFarBeyondAnyDouble);
        power += negative ? -value : value;
    }
    return power;
}

}  // namespace

int16_t NearestInt16(double value) { return NearestClamped<int16_t>(value); }
int32_t NearestInt32(double value) { return NearestClamped<int32_t>(value); }

std::string Digits(double value) {
    if (value == 0) return "0";  // also for -0
    // Locale-free on purpose: the point is the decimal separator whatever the user's locale.
    char text[64];
    // Whole numbers below 1e15 are written with every digit and no point; others fall to the
    // seven-digit general form, so 1e20 comes out as "1E+20" after the upper-casing below.
    const bool whole = value == std::floor(value) && std::fabs(value) < 1e15;
    // Single precision carries about seven significant digits.
    const auto result = whole ? std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 0)
                              : std::to_chars(text, text + sizeof text, value, std::chars_format::general, 7);
    std::string digits(text, result.ptr);
    // Upper-casing turns the exponent's 'e' into 'E' and spells inf and nan in capitals.
    for (char& c : digits) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return digits;
}

std::string Str(double value) {
    const std::string digits = Digits(value);
    // Zero, even -0, comes back from Digits as "0" and so gets the blank: " 0".
    return digits.front() == '-' ? digits : " " + digits;
}

double LeadingNumber(std::string_view text) { return LeadingNumberIfAny(text).value_or(0); }

std::optional<double> LeadingNumberIfAny(std::string_view text) {
    size_t at = 0;
    auto peek = [&](size_t offset = 0) { return at + offset < text.size() ? text[at + offset] : '\0'; };
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };

    while (peek() == ' ' || peek() == '\t') ++at;
    const size_t start = at;
    if (peek() == '+' || peek() == '-') ++at;
    size_t digits = 0;
    while (isDigit(peek())) ++at, ++digits;
    if (peek() == '.') {
        ++at;
        while (isDigit(peek())) ++at, ++digits;
    }
    // A lone point or a sign with no digits is not a number; ".5" and "5." both are.
    if (digits == 0) return std::nullopt;
    // An 'e' counts only when a digit follows it, directly or after a sign, so "3e" and "3e+" both
    // read as 3.
    if ((peek() == 'e' || peek() == 'E') &&
        (isDigit(peek(1)) || ((peek(1) == '+' || peek(1) == '-') && isDigit(peek(2))))) {
        // Steps over the 'e' and the digit or sign after it.
        at += 2;
        while (isDigit(peek())) ++at;
    }
    const char* first = text.data() + start;
    // The sign is dropped here because std::from_chars does not accept a leading '+'.
    if (*first == '+') ++first;
    double value = 0;
    const std::string_view number(first, static_cast<size_t>(text.data() + at - first));
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Example: "1e-400" has power -400 and gives 0; "-1e400" gives negative infinity.
        const double magnitude = PowerOfTen(number) < 0 ? 0.0 : HUGE_VAL;
        return number.front() == '-' ? -magnitude : magnitude;
    }
    return value;
}

int16_t Sum16(int32_t a, int32_t b) {
    // Unsigned arithmetic wraps without overflow: 32767 + 1 gives -32768.
    return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)));
}

}  // namespace vorlan
