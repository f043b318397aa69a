// `CompressedInt`: a 16-bit signed integer in three bytes of a jet record, as
// the sign plus 1, then |n| / 128 and |n| mod 128.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlan {

inline constexpr size_t kCompressedIntSize = 3;

// -32768 has no code (its high part would be 256): it goes out as -32767.
std::string CompressInt(int16_t n);

// The integer whose code starts at `at` (0-based) in `record`; nothing when the
// code runs past the end or is not one that `CompressInt` writes: a sign byte
// above 2, a low part above 127, or a sign that disagrees with the magnitude.
std::optional<int16_t> UnCompressInt(std::string_view record, size_t at);

}  // namespace vorlan
