// The ways in which a record file ends a run. Each logs the reason and throws FatalError.
#pragma once

#include <string_view>

#include "shared/files/io_result.h"
#include "shared/log.h"

namespace gorvan {

[[noreturn]] void FailFileMissing(Log& log, std::string_view baseName);
// An index that does not fit its data file, for the reason given: "it ends in part of an entry".
[[noreturn]] void FailIndexError(Log& log, const Path& indexFile, std::string_view reason);
// A data file that holds part of a record, likewise.
[[noreturn]] void FailDataError(Log& log, const Path& dataFile, std::string_view reason);
// A file that another program keeps in use.
[[noreturn]] void FailInUse(Log& log, std::string_view path);
// A file that could not be opened or created for that reason, as "Unable to open <path>: <reason>".
[[noreturn]] void FailUnable(Log& log, std::string_view action, std::string_view path, const IoResult& reason);

}  // namespace gorvan
