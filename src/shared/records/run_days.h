// The days of the week on which a magic name or a hatch entry runs.
#pragma once

#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

enum class RunDay : std::uint8_t {
  Sunday = 1,
  Monday = 2,
  Tuesday = 4,
  Wednesday = 8,
  Thursday = 16,
  Friday = 32,
  Saturday = 64,
  EveryDay = 128,
};
using RunDays = OptionBits<RunDay>;

// The day of the week runs from 0, Sunday, to 6.
constexpr bool RunsOn(RunDays days, int dayOfWeek) {
  return days.Has(RunDay::EveryDay) || days.Has(static_cast<RunDay>(1 << dayOfWeek));
}

}  // namespace gorvan
