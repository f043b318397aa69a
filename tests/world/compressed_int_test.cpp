/*
 * Tests the three-byte integer code. The first byte is the sign plus one (0 negative, 1 zero, 2
 * positive), the second is the magnitude divided by 128, and the third is the remainder.
 * UnCompressInt reads a code at an offset and refuses any code the encoder never writes.
 */
#include <gtest/gtest.h>

#include <string>

#include "record_bytes.h"
#include "world/compressed_int.h"

namespace vorlan {
namespace {

using testing::Bytes;
using testing::Codes;

TEST(CompressInt, SignPlusOneThenTheHighAndLowPartsOfTheMagnitude) {
    // 300 = 2 × 128 + 44, and 1000 = 7 × 128 + 104, giving (0, 7, 104) for -1000.
    const struct { int16_t n; int sign, high, low; } cases[] = {
        {0, 1, 0, 0},        {1, 2, 0, 1},      {-1, 0, 0, 1},      {127, 2, 0, 127},
        {128, 2, 1, 0},      {-128, 0, 1, 0},   {300, 2, 2, 44},    {-5, 0, 0, 5},
        {32767, 2, 255, 127}, {-32767, 0, 255, 127}, {200, 2, 1, 72}, {-1000, 0, 7, 104},
    };
    for (const auto& c : cases) {
        const std::string code = CompressInt(c.n);
        EXPECT_EQ(Codes(code), Codes(Bytes({c.sign, c.high, c.low}))) << c.n;
        EXPECT_EQ(UnCompressInt(code, 0), c.n) << c.n;
    }
}

TEST(CompressInt, MinusThirtyTwoThousandSevenHundredSixtyEightGoesOutAsTheNearestItCanCarry) {
    // The magnitude 32768 would need a high part of 256, so the value is clamped to -32767.
    EXPECT_EQ(Codes(CompressInt(-32768)), Codes(Bytes({0, 255, 127})));
    EXPECT_EQ(UnCompressInt(CompressInt(-32768), 0), -32767);
}

TEST(CompressInt, EverySixteenBitValueButTheLowestComesBackAsItWent) {
    // Checks every value exhaustively; -32768 is left out because it comes back as -32767.
    for (int n = -32767; n <= 32767; ++n) {
        const auto value = static_cast<int16_t>(n);
        ASSERT_EQ(UnCompressInt(CompressInt(value), 0), value) << n;
    }
}

TEST(UnCompressInt, ReadsTheCodeAtItsOffsetInARecord) {
    // The two leading 9 bytes show that reading starts at the given offset and not at the front.
    const std::string record = Bytes({9, 9, 2, 2, 44, 0, 0, 5});
    EXPECT_EQ(UnCompressInt(record, 2), 300);
    EXPECT_EQ(UnCompressInt(record, 5), -5);  // the last three bytes
}

TEST(UnCompressInt, RefusesACodeThatNoEncoderWritesOrThatRunsPastTheEnd) {
    // A zero must be exactly (1, 0, 0), a non-zero magnitude needs sign 0 or 2, the low part stays
    // below 128, and three bytes must remain from the offset.
    const struct { const char* what; std::string bytes; size_t at; } cases[] = {
        {"sign byte 3", Bytes({3, 0, 1}), 0},
        {"sign byte 255", Bytes({255, 255, 127}), 0},
        {"low part 128", Bytes({2, 0, 128}), 0},
        {"low part 255", Bytes({0, 255, 255}), 0},
        {"zero sign with a magnitude", Bytes({1, 0, 5}), 0},
        {"zero sign with a high part", Bytes({1, 1, 0}), 0},
        {"negative zero", Bytes({0, 0, 0}), 0},
        {"positive zero", Bytes({2, 0, 0}), 0},
        {"two bytes left", Bytes({9, 2, 0}), 1},
        {"one byte left", Bytes({2, 0, 1}), 2},
        {"none left", Bytes({2, 0, 1}), 3},
        {"offset beyond the end", Bytes({2, 0, 1}), 4},
        {"empty", "", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(UnCompressInt(c.bytes, c.at), std::nullopt) << c.what;
}

}  // namespace
}  // namespace vorlan
