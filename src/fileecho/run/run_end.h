// How a run tells the operator, the mailer and the calling script what it has done.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "config/config.h"
#include "shared/console.h"
#include "shared/run_counters.h"

namespace gorvan {

void LogRunStatistics(const RunCounters& counters, std::int64_t elapsedSeconds, Log& log);

// Leaves the setup's flag files for the netmail and the reports that were written.
void CreateRunFlagFiles(const RunCounters& counters, const Config& config, Log& log);
// An empty file of a configured name, in which "%NAME%" is an environment variable. A failure is named in the log,
// and the run goes on.
void CreateFlagFile(std::string_view name, const Config& config, Log& log);
// The exit code for what the run has done: a failure first, and `otherwise` when it has written, imported and hatched
// nothing.
int HaltWithErrorlevel(const RunCounters& counters, int otherwise);

// Carries out a run, which gives its exit code or throws. Reports what ended it, closes the logs, and gives the exit
// code of the program.
int RunCoreExitProc(const std::function<int()>& run, const RunCounters& counters, Log& log, Console& console);

}  // namespace gorvan
