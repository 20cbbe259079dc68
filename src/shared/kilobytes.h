// Sizes are counted, shown and limited in whole kilobytes of 1024 bytes, rounded down.
#pragma once

#include <cstdint>

namespace gorvan {

constexpr std::int64_t WholeKilobytes(std::int64_t bytes) { return bytes / 1024; }

}  // namespace gorvan
