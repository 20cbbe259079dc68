// What a run makes sure of before its first command. Both end it with FatalError, after a log line, when they fail.
#pragma once

#include "config/config.h"
#include "shared/files/busy_file.h"

namespace gorvan {

// The directories that a run cannot do without are set, and all that are set exist.
void CheckDirectories(const Config& config, Log& log);

// Takes the station for this run, waiting at most that many seconds for another run to end.
BusyFile OccupyStation(const Config& config, Log& log, int patience);

}  // namespace gorvan
