/*
 * Pins down the number helpers the rest of the program leans on: rounding that sends exact halves
 * to the even neighbour, flooring, and conversion to 16- and 32-bit integers that clamps instead
 * of overflowing. It also covers the text side, where `Str` writes numbers with a blank before any
 * non-negative value and `LeadingNumber` reads back whatever number a text starts with. Finally it
 * checks that the two round-trip and that `Sum16` wraps like a 16-bit register.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "core/numbers.h"

namespace vorlan {
namespace {

// Only exact halves go to the even side: 2.5 gives 2 and 3.5 gives 4, but 2.4999 and 2.5001 go to
// their nearer integer.
TEST(Numbers, NearestRoundsHalvesToEven) {
    const struct { double value, nearest; } cases[] = {
        {2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.5, 2}, {2.4999, 2},
        {2.5001, 3}, {-0.4, 0}, {7, 7}, {12.5, 12}, {13.5, 14}, {9.5, 10},
    };
    for (const auto& c : cases) EXPECT_EQ(Nearest(c.value), c.nearest) << c.value;
}

// A floor, not a truncation: -2.1 gives -3.
TEST(Numbers, IntegerPartIsTheFloor) {
    EXPECT_EQ(IntegerPart(2.9), 2);
    EXPECT_EQ(IntegerPart(-2.1), -3);
    EXPECT_EQ(IntegerPart(-2), -2);
}

// Out-of-range values stick at the type's limits, infinity included, and NaN becomes 0 rather than
// an arbitrary value.
TEST(Numbers, NearestIntegersClampToTheirType) {
    EXPECT_EQ(NearestInt16(32767.4), 32767);
    EXPECT_EQ(NearestInt16(40000), 32767);
    EXPECT_EQ(NearestInt16(-1e9), -32768);
    EXPECT_EQ(NearestInt16(std::nan("")), 0);
    EXPECT_EQ(NearestInt16(HUGE_VAL), 32767);
    EXPECT_EQ(NearestInt32(640.5), 640);
    EXPECT_EQ(NearestInt32(1e12), std::numeric_limits<int32_t>::max());
}

// The sign place holds a blank for zero and positives, so -0.0 prints as " 0". Large values switch
// to exponent form, and a float 0.1 prints in its short form.
TEST(Numbers, StrWritesALeadingBlankWhenNotNegative) {
    const struct { double value; const char* text; } cases[] = {
        {3, " 3"}, {0, " 0"}, {-1, "-1"}, {6000, " 6000"}, {2.5, " 2.5"}, {-0.25, "-0.25"},
        {1e20, " 1E+20"}, {static_cast<float>(0.1), " 0.1"}, {-0.0, " 0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Str(c.value), c.text) << c.value;
    EXPECT_EQ(Digits(4), "4");
    EXPECT_EQ(Digits(-1), "-1");
}

// Leading blanks and tabs are skipped and reading stops at the first character that cannot
// continue the number. An unfinished exponent such as "1e" or "1e+" keeps the mantissa, and text
// with no number gives 0.
TEST(Numbers, LeadingNumberReadsTheNumberATextStartsWith) {
    const struct { const char* text; double value; } cases[] = {
        {" 3", 3}, {"12.5", 12.5}, {"  -7x", -7}, {"+4", 4}, {"abc", 0}, {"", 0}, {" ", 0},
        {"1e3", 1000}, {"1e", 1}, {"1e+", 1}, {"2E-1", 0.2}, {".5", 0.5}, {"5.", 5}, {"-", 0},
        {"640/c", 640}, {"40/c", 40}, {"/c", 0}, {"1,5", 1}, {"\t9", 9}, {"1e999", HUGE_VAL},
        {"-1e999", -HUGE_VAL}, {"1e-999", 0}, {"007", 7},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << '"' << c.text << '"';
}

// Digit strings longer than a double holds still scale by their true length. For example, "1" with
// 400 zeros and "e-500" is 10^400 times 10^-500 = 1e-100, and "0.", 400 zeros, "1e+300" is 1e-401
// times 1e300 = 1e-101.
TEST(Numbers, LeadingNumberBeyondADoubleIsZeroOrInfinityByItsSize) {
    const std::string zeros(400, '0');
    const struct { std::string text; double value; } cases[] = {
        {"0." + zeros + "1", 0},         {"-0." + zeros + "1", 0},       {"0." + zeros + "1e-5", 0},
        {"1" + zeros, HUGE_VAL},         {"-1" + zeros + ".5", -HUGE_VAL}, {"0." + zeros + "1e+999", HUGE_VAL},
        {"5e-400", 0},                   {"1" + zeros + "e-500", 1e-100}, {"0." + zeros + "1e+300", 1e-101},
        {"00." + zeros + "7x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumber(c.text), c.value) << c.text.substr(0, 12) << "...";
    // An underflow to zero keeps the minus sign.
    EXPECT_TRUE(std::signbit(LeadingNumber("-0." + zeros + "1")));
}

// Whether a text starts with a number at all: "0" does, "abc" does not.
TEST(Numbers, LeadingNumberIfAnyTellsNoNumberFromZero) {
    // Unlike `LeadingNumber`, a text with no digits in its number ("-", ".", "-.e5", "e5") or a
    // quote first gives no value at all.
    const struct { const char* text; std::optional<double> value; } cases[] = {
        {"0", 0.0},       {" -0.0", -0.0},  {"7y", 7.0},        {".5", 0.5},     {"5.", 5.0},
        {"1e999", HUGE_VAL}, {"", std::nullopt}, {" \t", std::nullopt}, {"abc", std::nullopt},
        {"-", std::nullopt}, {"+", std::nullopt}, {".", std::nullopt}, {"-.e5", std::nullopt},
        {"e5", std::nullopt}, {"/c", std::nullopt}, {"\"12\"", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(LeadingNumberIfAny(c.text), c.value) << '"' << c.text << '"';
}

// Each of these values reads back exactly from its own `Str` text, leading blank and exponent form
// included.
TEST(Numbers, StrAndLeadingNumberRoundTrip) {
    for (double value : {0.0, 3.0, -1.0, 25.0, 6000.0, 2.5, 12.5, -32768.0, 1e20})
        EXPECT_EQ(LeadingNumber(Str(value)), value) << value;
}

// 32767 + 1 wraps to -32768 and -32768 - 1 wraps to 32767.
TEST(Numbers, Sum16WrapsLikeA16BitRegister) {
    EXPECT_EQ(Sum16(32767, 1), -32768);
    EXPECT_EQ(Sum16(-32768, -1), 32767);
    EXPECT_EQ(Sum16(100, -300), -200);
}

}  // namespace
}  // namespace vorlan
