#include "msgbase/bases/pcboard/mbf.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace gorvan {
namespace {

constexpr int kFractionBits = 23;
constexpr int kExponentShift = 24;
// The exponent of 1.
constexpr int kExponentBias = 129;
// The sign stands where the leading 1, which is not stored, would be.
constexpr std::uint32_t kSignBit = 1U << kFractionBits;
constexpr std::uint32_t kFractionMask = kSignBit - 1;

}  // namespace

std::int32_t MbfToLong(std::uint32_t mbf) {
  const int exponent = static_cast<int>(mbf >> kExponentShift);
  if (exponent == 0) return 0;
  const double exact = std::ldexp(kSignBit | (mbf & kFractionMask), exponent - kExponentBias - kFractionBits);
  const auto magnitude =
      static_cast<std::int32_t>(std::min<double>(std::nearbyint(exact), std::numeric_limits<std::int32_t>::max()));
  return (mbf & kSignBit) != 0 ? -magnitude : magnitude;
}

std::uint32_t LongToMbf(std::int32_t n) {
  if (n <= 0) return 0;
  const auto value = static_cast<std::uint64_t>(n);
  const int highestBit = static_cast<int>(std::bit_width(value)) - 1;
  const auto fraction = static_cast<std::uint32_t>(value << kFractionBits >> highestBit) & kFractionMask;
  return static_cast<std::uint32_t>(highestBit + kExponentBias) << kExponentShift | fraction;
}

}  // namespace gorvan
