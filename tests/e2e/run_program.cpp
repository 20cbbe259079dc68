/*
 * Brings the station's files up to date on disk, then runs a built program in its directory and
 * returns the exit code with all output.
 */
#include "run_program.h"

#include "shared/programs/program_runner.h"
#include "shared/text/concat.h"

namespace gorvan::test {

std::string ProgramPath(std::string_view program) { return Concat(GORVAN_BIN_DIR, program); }

ProgramRun RunProgram(Station& station, std::string_view program, const std::vector<std::string>& arguments,
                      std::string_view input) {
  station.dir.Exists("system/setup.gvn") ? station.Close() : station.Save();
  const TempDir capture;
  // The shell takes the system directory as $0 and the two capture files as $1 and $2; after the
  // shift, "$@" is the program with its arguments. Through exec the exit code is the program's
  // own.
  Command command{"/bin/sh",
                  {"-c", R"(export GORVAN="$0"; in=$1 out=$2; shift 2; exec "$@" <"$in" >"$out" 2>&1)",
                   station.SystemDir(), capture.Write("input", input), capture / "output", ProgramPath(program)}};
  command.Arguments.insert(command.Arguments.end(), arguments.begin(), arguments.end());
  const int exitCode = RunAndWait(command, {.WorkDirectory = station.dir.Root()});
  return {exitCode, capture.Read("output")};
}

}  // namespace gorvan::test
