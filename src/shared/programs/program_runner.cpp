#include "shared/programs/program_runner.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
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

[[noreturn]] void BecomeProgram(const std::string& program, const Command& command, const RunOptions& options) {
  if (!options.WorkDirectory.empty()) {
    if (!GetEnv("PATH").empty()) ::setenv("PATH", PathWithAbsoluteEntries().c_str(), 1);
    if (::chdir(Path(options.WorkDirectory).CStr()) != 0) ::_exit(kProgramFailed);
  }
  if (options.Quiet) {
    const int nowhere = ::open("/dev/null", O_RDWR);
    for (const int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
      if (::dup2(nowhere, stream) < 0) ::_exit(kProgramFailed);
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
  ::_exit(kProgramFailed);
}

}  // namespace

std::optional<std::string> FindProgram(std::string_view name) {
  if (auto program = ProgramNamed(name)) return program;
  return ProgramAlongPath(BareProgramName(name));
}

int RunAndWait(const Command& command, const RunOptions& options) {
  const std::optional<std::string> program = FindProgram(command.Program);
  if (!program) return kProgramFailed;

  // A mailer may have started us with this signal ignored, and then no exit code could be waited for.
  std::signal(SIGCHLD, SIG_DFL);
  Console::FlushOutput();
  const pid_t child = ::fork();
  if (child < 0) return kProgramFailed;
  if (child == 0) BecomeProgram(*program, command, options);

  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kProgramFailed;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kProgramFailed;
}

std::optional<std::string> ProgramRunner::SearchPath(std::string_view name) {
  if (const auto known = found_.find(name); known != found_.end()) return known->second;
  std::optional<std::string> program = ProgramNamed(name);
  if (!program) {
    const std::string bare = BareProgramName(name);
    log_.Show(Concat("Looking for ", bare, " in path ", GetEnv("PATH")));
    program = ProgramAlongPath(bare);
  }
  if (program) found_.emplace(name, *program);
  return program;
}

int ProgramRunner::RunExternalProgram(const Command& command, const RunOptions& options) {
  log_.WriteLog(kCallLevel, LogSet::Main, kCallMarker, "Call " + command.Text());
  const int exitCode = RunAndWait(command, options);
  const std::string outcome = Concat("Msg  Errorlevel ", exitCode, " from ", command.Program);
  log_.WriteLog(kCallLevel, LogSet::Main, '!', outcome);
  if (exitCode != 0 && options.Repeat) log_.WriteLog(kCallLevel, LogSet::Main, '!', outcome);
  return exitCode;
}

}  // namespace gorvan
