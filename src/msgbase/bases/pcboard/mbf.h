// Four-byte Microsoft binary floating point, in which PCBoard stores whole numbers: from the top, an exponent byte, a
// sign bit and 23 bits of fraction.
#pragma once

#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

// Whole numbers are exact up to here.
inline constexpr std::int32_t kLargestExactMbf = 1 << 24;

// Rounded to the nearest, halves to even. A value outside the result's range gives its nearest end.
std::int32_t MbfToLong(std::uint32_t mbf);
// For numbers from 0 on. Bits that do not fit are dropped.
std::uint32_t LongToMbf(std::int32_t n);

// As a field of a record.
class Mbf {
 public:
  constexpr Mbf() = default;
  explicit Mbf(std::int64_t n) : bits_(LongToMbf(static_cast<std::int32_t>(n))) {}

  std::int64_t Value() const { return MbfToLong(bits_); }

 private:
  Le<std::uint32_t> bits_;
};

}  // namespace gorvan
