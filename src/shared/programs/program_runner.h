#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "shared/log.h"
#include "shared/programs/command.h"

namespace gorvan {

// The exit code of a program that could not be started or was killed.
inline constexpr int kProgramFailed = 255;

struct RunOptions {
  // Where the program works; empty for the current directory. Paths among its arguments are relative to it.
  std::string WorkDirectory;
  // Input and output are /dev/null.
  bool Quiet = false;
  // An exit code other than 0 is logged twice.
  bool Repeat = false;
};

// The absolute path of an executable file: the name itself, taken from the directory the run started in, or else its
// last component along PATH, as written, in lower case, and then with the extensions of DOS programs.
std::optional<std::string> FindProgram(std::string_view name);

struct ProgramEnd {
  // kProgramFailed also when it never ran.
  int ExitCode = kProgramFailed;
  // Why it could not be started; empty when it ran.
  std::string NotStarted;
};

// Runs a command, without a shell, and waits for it to end. The program is found by FindProgram and never in the work
// directory.
ProgramEnd RunProgram(const Command& command, const RunOptions& options = {});
// Its exit code alone.
int RunAndWait(const Command& command, const RunOptions& options = {});

// Finds and runs external programs, and tells of it in the log.
//
// A program that cannot be found or started is a failure of the run, whatever its caller makes of it: it is logged
// with "?", its name and the PATH it was sought along, and counted.
class ProgramRunner {
 public:
  explicit ProgramRunner(Log& log) : log_(log) {}

  // FindProgram, which says on the screen when it has to look along PATH. What it finds is remembered for the run.
  std::optional<std::string> SearchPath(std::string_view name);

  // RunProgram between a "Call" line and an "Errorlevel" line, or the line that says why it could not be started.
  int RunExternalProgram(const Command& command, const RunOptions& options = {});

  // The programs that could not be found or started.
  int Failures() const { return failures_; }

 private:
  void Failed(std::string_view text);

  Log& log_;
  int failures_ = 0;
  // Nothing for one that is not there: it is looked for, and named, once a run.
  std::map<std::string, std::optional<std::string>, std::less<>> found_;
};

}  // namespace gorvan
