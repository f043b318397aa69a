/*
 * Packs a 16-bit integer into three byte codes and reads them back. CompressInt caps the magnitude
 * at 32767 and writes sign plus one, then the magnitude divided by 128, then the remainder.
 * UnCompressInt rebuilds the value and refuses any code CompressInt would not write.
 */
#include "world/compressed_int.h"

#include <algorithm>
#include <cstdlib>

namespace vorlan {

namespace {

constexpr int kLowParts = 128;
constexpr int kBiggest = 32767;

char Byte(int value) { return static_cast<char>(static_cast<unsigned char>(value)); }

int Code(std::string_view record, size_t at) { return static_cast<unsigned char>(record[at]); }

}  // namespace

std::string CompressInt(int16_t n) {
    const int magnitude = std::min(std::abs(static_cast<int>(n)), kBiggest);
    const int sign = (n > 0) - (n < 0);
    // -300 becomes the bytes 0, 2, 44, as 300 = 2 × 128 + 44.
    return {Byte(sign + 1), Byte(magnitude / kLowParts), Byte(magnitude % kLowParts)};
}

std::optional<int16_t> UnCompressInt(std::string_view record, size_t at) {
    if (at > record.size() || record.size() - at < kCompressedIntSize) return std::nullopt;
    const int sign = Code(record, at) - 1;
    const int high = Code(record, at + 1);
    const int low = Code(record, at + 2);
    if (sign > 1 || low >= kLowParts) return std::nullopt;
    const int magnitude = high * kLowParts + low;  // at most 32767
    // This gives zero the single code 1, 0, 0, and refuses a signed zero or an unsigned nonzero.
    if ((sign == 0) != (magnitude == 0)) return std::nullopt;
    return static_cast<int16_t>(magnitude * sign);
}

}  // namespace vorlan
