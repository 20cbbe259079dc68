#pragma once

#include <cstdint>

#include "shared/files/path.h"
#include "shared/time/clock.h"

namespace gorvan {

// A file may also have this CRC.
inline constexpr std::uint32_t kUnreadableFileCrc = 0xFFFFFFFF;

// The CRC-32 of a file's contents, or kUnreadableFileCrc when it cannot be opened. A file that is in use is tried ten
// more times, ten seconds apart. A read error throws IoError.
std::uint32_t FileCrc32(const Path& path, Clock& clock);

}  // namespace gorvan
