#pragma once

#include <string>

#include "shared/log.h"
#include "support/fixed_clock.h"

namespace gorvan::test {

// A log under a fixed clock that keeps what it shows on the screen.
struct RecordingLog {
  FixedClock clock;
  // Every line shown, each ended by a line feed.
  std::string shown;
  Log log{clock, [this](std::string_view text) { shown.append(text) += '\n'; }};
};

}  // namespace gorvan::test
