#pragma once

#include <cstdint>
#include <string>

#include "shared/text/numbers.h"

namespace gorvan {

// A total of 13 decimal digits, for the byte counts of reports. It starts again at 0 when it runs over.
class TurboInt {
 public:
  // A negative amount, which only a damaged record can give, counts as 0.
  constexpr void TurboIntAdd(std::int64_t amount) {
    if (amount > 0) value_ = (value_ + amount % kModulus) % kModulus;
  }
  // "1,234,567".
  std::string TurboIntToStr() const { return GroupThousands(value_); }

 private:
  static constexpr std::int64_t kModulus = 10'000'000'000'000;

  std::int64_t value_ = 0;
};

}  // namespace gorvan
