// The two ways in which a keyed file ends a run. Both log the reason and throw FatalError.
#pragma once

#include <string_view>

#include "shared/log.h"

namespace gorvan {

[[noreturn]] void FailFileMissing(Log& log, std::string_view baseName);
[[noreturn]] void FailIndexError(Log& log, std::string_view baseName);

}  // namespace gorvan
