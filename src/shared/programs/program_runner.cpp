#include "shared/programs/program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <tuple>
#include <vector>

#include "shared/console.h"
#include "shared/environment.h"
#include "shared/files/directory.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr int kCallLevel = 4;
constexpr char kCallMarker = '\xFE';

bool IsProgram(const Path& path) {
  const std::optional<DirEntry> entry = FindEntry(path);
  return entry && entry->IsRegularFile() && ::access(path.CStr(), X_OK) == 0;
}

std::optional<std::string> ProgramNamed(std::string_view name) {
  // A bare name is not sought in other cases: an operator's ZIP is no reason to run a zip that happens to lie here.
  const bool isBare = SplitFileName(name).Directory.empty();
  const Path path = isBare ? Path::Exact(std::string(name)) : Path(name);
  if (!IsProgram(path)) return std::nullopt;
  return AbsolutePath(path.Text());
}

std::string BareProgramName(std::string_view name) {
  std::string bare = FileNameOf(name);
  if (bare.ends_with('.')) bare.pop_back();
  return bare;
}

std::vector<std::string> SpellingsOf(const std::string& name) {
  std::vector<std::string> spellings{name, LowerStr(name)};
  if (name.find('.') != std::string::npos) return spellings;
  for (const std::string_view extension : {".EXE", ".COM", ".BAT", ".BTM", ".CMD"}) {
    spellings.push_back(Concat(name, extension));
    spellings.push_back(LowerStr(spellings.back()));
  }
  return spellings;
}

std::optional<std::string> ProgramAlongPath(const std::string& name) {
  if (name.empty()) return std::nullopt;
  const std::string directories = GetEnv("PATH");
  for (const std::string& spelling : SpellingsOf(name)) {
    for (std::size_t start = 0, end = 0; start < directories.size(); start = end + 1) {
      end = std::min(directories.find(':', start), directories.size());
      const Path candidate = Path::Exact(directories.substr(start, end - start), spelling);
      if (IsProgram(candidate)) return AbsolutePath(candidate.Text());
    }
  }
  return std::nullopt;
}

// A shell finds its commands itself, from the work directory, which may hold a stranger's files.
std::string PathWithAbsoluteEntries() {
  const std::string directories = GetEnv("PATH");
  std::string absolute;
  for (std::size_t start = 0, end = 0; start <= directories.size(); start = end + 1) {
    end = std::min(directories.find(':', start), directories.size());
    absolute += Concat(start == 0 ? "" : ":", AbsolutePath(directories.substr(start, end - start)));
  }
  return absolute;
}

std::string PathText() {
  const std::string directories = GetEnv("PATH");
  return directories.empty() ? "(none)" : directories;
}

std::string NotFoundText(std::string_view name) {
  const std::string bare = BareProgramName(name);
  return Concat("Unable to find ", name, bare == name ? "" : " or " + bare, " in path ", PathText());
}

// What a child that could not become the program tells its parent through a pipe that its exec closes.
struct StartFailure {
  enum Step : int { EnterDirectory, RedirectStreams, Exec };
  Step At;
  int Error;
};

[[noreturn]] void FailToStart(int reporter, StartFailure::Step step) {
  const StartFailure failure{step, errno};
  // The parent tells of the failure; nothing more can be done about a report that is lost.
  std::ignore = ::write(reporter, &failure, sizeof failure);
  ::_exit(kProgramFailed);
}

[[noreturn]] void BecomeProgram(const std::string& program, const Command& command, const RunOptions& options,
                                int reporter) {
  if (!options.WorkDirectory.empty()) {
    if (!GetEnv("PATH").empty()) ::setenv("PATH", PathWithAbsoluteEntries().c_str(), 1);
    if (::chdir(Path(options.WorkDirectory).CStr()) != 0) FailToStart(reporter, StartFailure::EnterDirectory);
  }
  if (options.Quiet) {
    const int nowhere = ::open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (::dup2(nowhere, stream) < 0) FailToStart(reporter, StartFailure::RedirectStreams);
    }
    if (nowhere > STDERR_FILENO) ::close(nowhere);
  }
  std::signal(SIGPIPE, SIG_DFL);
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);

  std::vector<std::string> words{program};
  words.insert(words.end(), command.Arguments.begin(), command.Arguments.end());
  std::vector<char*> pointers;
  pointers.reserve(words.size() + 1);
  for (std::string& word : words) pointers.push_back(word.data());
  pointers.push_back(nullptr);
  ::execv(program.c_str(), pointers.data());
  FailToStart(reporter, StartFailure::Exec);
}

std::string StartFailureText(const std::string& program, const RunOptions& options, const StartFailure& failure) {
  const std::string reason = std::generic_category().message(failure.Error);
  switch (failure.At) {
    case StartFailure::EnterDirectory:
      return Concat("Unable to start ", program, " in ", options.WorkDirectory, ": ", reason);
    case StartFailure::RedirectStreams:
      return Concat("Unable to start ", program, " without a terminal: ", reason);
    case StartFailure::Exec:
      break;
  }
  return Concat("Unable to start ", program, ": ", reason);
}

// What the child wrote before its exec closed the pipe; nothing when the exec succeeded.
std::optional<StartFailure> ReadStartFailure(int reader) {
  StartFailure failure{};
  ssize_t got = 0;
  do {
    got = ::read(reader, &failure, sizeof failure);
  } while (got < 0 && errno == EINTR);
  ::close(reader);
  if (got != static_cast<ssize_t>(sizeof failure)) return std::nullopt;
  return failure;
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name) {
  if (auto program = ProgramNamed(name)) return program;
  return ProgramAlongPath(BareProgramName(name));
}

ProgramEnd RunProgram(const Command& command, const RunOptions& options) {
  const std::optional<std::string> program = FindProgram(command.Program);
  if (!program) return {.NotStarted = NotFoundText(command.Program)};
  const auto failed = [&](std::string_view step) {
    return ProgramEnd{
        .NotStarted = Concat("Unable to start ", *program, ": ", step, ": ", std::generic_category().message(errno))};
  };

  int report[2];
  if (::pipe(report) != 0) return failed("pipe");
  for (const int end : report) ::fcntl(end, F_SETFD, FD_CLOEXEC);
  // A mailer may have started us with this signal ignored, and then no exit code could be waited for.
  std::signal(SIGCHLD, SIG_DFL);
  Console::FlushOutput();
  const pid_t child = ::fork();
  if (child < 0) {
    ProgramEnd end = failed("fork");
    ::close(report[0]);
    ::close(report[1]);
    return end;
  }
  if (child == 0) {
    ::close(report[0]);
    BecomeProgram(*program, command, options, report[1]);
  }
  ::close(report[1]);
  const std::optional<StartFailure> startFailure = ReadStartFailure(report[0]);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return failed("wait");
  }
  if (startFailure) return {.NotStarted = StartFailureText(*program, options, *startFailure)};
  return {.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : kProgramFailed};
}

int RunAndWait(const Command& command, const RunOptions& options) { return RunProgram(command, options).ExitCode; }

std::optional<std::string> ProgramRunner::SearchPath(std::string_view name) {
  if (const auto known = found_.find(name); known != found_.end()) return known->second;
  std::optional<std::string> program = ProgramNamed(name);
  if (!program) {
    const std::string bare = BareProgramName(name);
    log_.Show(Concat("Looking for ", bare, " in path ", GetEnv("PATH")));
    program = ProgramAlongPath(bare);
  }
  if (!program) Failed(NotFoundText(name));
  found_.emplace(name, program);
  return program;
}

int ProgramRunner::RunExternalProgram(const Command& command, const RunOptions& options) {
  log_.WriteLog(kCallLevel, LogSet::Main, kCallMarker, "Call " + command.Text());
  const ProgramEnd end = RunProgram(command, options);
  if (!end.NotStarted.empty()) {
    Failed(end.NotStarted);
    return end.ExitCode;
  }
  const std::string outcome = Concat("Msg  Errorlevel ", end.ExitCode, " from ", command.Program);
  log_.WriteLog(kCallLevel, LogSet::Main, '!', outcome);
  if (end.ExitCode != 0 && options.Repeat) log_.WriteLog(kCallLevel, LogSet::Main, '!', outcome);
  return end.ExitCode;
}

void ProgramRunner::Failed(std::string_view text) {
  ++failures_;
  log_.WriteLog(0, LogSet::Main, '?', Concat("Msg  ", text));
}

}  // namespace gorvan
