// The ways in which a record file ends a run. Each logs the reason and throws FatalError.
#pragma once

#include <string_view>

#include "shared/files/io_result.h"
#include "shared/log.h"

namespace gorvan {

[[noreturn]] void FailFileMissing(Log& log, std::string_view baseName);
[[noreturn]] void FailIndexError(Log& log, std::string_view baseName);
// A data file that holds part of a record.
[[noreturn]] void FailDataError(Log& log, std::string_view baseName);
// A file that another program keeps in use.
[[noreturn]] void FailInUse(Log& log, std::string_view path);
// A file that could not be opened or created for that reason, as "Unable to open <path>: <reason>".
[[noreturn]] void FailUnable(Log& log, std::string_view action, std::string_view path, IoResult reason);

}  // namespace gorvan
