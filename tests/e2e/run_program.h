// Runs the built programs on a test::Station, as an operator's script would: without a terminal.
//
//   const ProgramRun run = RunGorvan(station, {"File", "-NoDupe"});
//   EXPECT_EQ(run.ExitCode, 8) << run.Output;
#pragma once

#include <string>
#include <vector>

#include "support/station.h"

namespace gorvan::test {

struct ProgramRun {
  int ExitCode = 0;
  // Standard output and standard error.
  std::string Output;
};

std::string ProgramPath(std::string_view program);

// Saves a station that has not been saved yet and ends its present run. The program works in the station's directory
// and reads `input`.
ProgramRun RunProgram(Station& station, std::string_view program, const std::vector<std::string>& arguments,
                      std::string_view input = {});

inline ProgramRun RunGorvan(Station& station, const std::vector<std::string>& arguments) {
  return RunProgram(station, "gorvan", arguments);
}

}  // namespace gorvan::test
