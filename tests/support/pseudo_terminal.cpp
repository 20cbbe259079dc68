/*
 * Forks a child onto the slave side of a pseudo-terminal and feeds what it writes, read from the
 * master side, into an emulated screen. Output is read only inside the waits and Resize, so the
 * screen stands still between them. The waits all go through WaitUntil, which alternates between
 * checking for the child's end, reading and testing a condition. The exit status is collected once
 * and kept in exitCode_, which the destructor also relies on.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <utility>

namespace gorvan::test {
namespace {

constexpr std::chrono::seconds kPatience{30};
constexpr int kCannotRun = 127;

int Checked(int result) {
  if (result < 0) throw std::system_error(errno, std::generic_category(), "pseudo-terminal");
  return result;
}

// Returns only when execv fails. The path is not looked up in PATH, and the list must end with a
// null pointer.
int Execute(const std::vector<std::string>& command) {
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& word : command) arguments.push_back(const_cast<char*>(word.c_str()));
  arguments.push_back(nullptr);
  execv(arguments[0], arguments.data());
  return kCannotRun;
}

// Only a session leader can take a controlling terminal, so setsid comes first. Without one,
// neither a hang-up nor a resize would signal the program.
[[noreturn]] void RunChild(int terminal, const std::function<int()>& program, const TerminalSession& session) noexcept {
  setsid();
  ioctl(terminal, TIOCSCTTY, 0);
  for (int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) dup2(terminal, descriptor);
  // An ignored signal stays ignored across execv, so a test run under nohup would otherwise pass
  // that on.
  signal(SIGHUP, SIG_DFL);
  setenv("TERM", "xterm", 1);
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("NO_COLOR");
  for (const std::string& setting : session.Environment) {
    const std::size_t equals = setting.find('=');
    setenv(setting.substr(0, equals).c_str(), setting.c_str() + equals + 1, 1);
  }
  if (!session.Directory.empty() && chdir(session.Directory.c_str()) != 0) _exit(kCannotRun);
  const int exitCode = program();
  // _exit skips the exit handlers inherited from the test process, but also the flushing of stdio.
  std::fflush(nullptr);
  _exit(exitCode);
}

void SetSize(int terminal, int columns, int rows) {
  const winsize size{static_cast<unsigned short>(rows), static_cast<unsigned short>(columns)};
  Checked(ioctl(terminal, TIOCSWINSZ, &size));
}

}  // namespace

PseudoTerminal::PseudoTerminal(const std::vector<std::string>& command, const TerminalSession& session)
    : PseudoTerminal([&] { return Execute(command); }, session) {}

PseudoTerminal::PseudoTerminal(const std::function<int()>& program, const TerminalSession& session)
    : screen_(session.Columns, session.Rows), master_(Checked(posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC))) {
  // The slave side can be opened only after these two.
  Checked(grantpt(master_));
  Checked(unlockpt(master_));
  // Held open here too, so that the terminal keeps the modes that the program leaves.
  slave_ = Checked(open(ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC));
  SetSize(slave_, session.Columns, session.Rows);
  Checked(tcgetattr(slave_, &foundMode_));

  // Text still buffered here would be copied into the child and written twice.
  std::fflush(nullptr);
  child_ = Checked(fork());
  if (child_ == 0) {
    // The line drops only when the last copy of the master is closed, so the child must not keep
    // one.
    close(master_);
    RunChild(slave_, program, session);
  }
}

PseudoTerminal::~PseudoTerminal() {
  HangUp();
  close(slave_);
  if (!HasEnded()) {
    Signal(SIGKILL);
    waitpid(child_, nullptr, 0);
  }
}

void PseudoTerminal::Send(std::string_view bytes) const {
  while (!bytes.empty()) bytes.remove_prefix(Checked(write(master_, bytes.data(), bytes.size())));
}

void PseudoTerminal::Signal(int number) const { kill(child_, number); }

void PseudoTerminal::Resize(int columns, int rows) {
  // What was sent for the old size is seen at the old size.
  while (Read(5)) continue;
  // The screen changes before the program is told, so that its redrawing is read at the new size.
  screen_.Resize(columns, rows);
  SetSize(slave_, columns, rows);
}

// May be called again: the descriptor is then -1, which poll passes over.
void PseudoTerminal::HangUp() {
  if (master_ >= 0) close(std::exchange(master_, -1));
}

bool PseudoTerminal::Read(int milliseconds) {
  pollfd wanted{.fd = master_, .events = POLLIN};
  if (poll(&wanted, 1, milliseconds) <= 0) return false;
  std::array<char, 4096> bytes;
  const ssize_t count = read(master_, bytes.data(), bytes.size());
  if (count > 0) screen_.Feed({bytes.data(), static_cast<std::size_t>(count)});
  return count > 0;
}

// A child can be waited for only once, so the result is kept: exit code 3 gives 3, SIGKILL gives
// -9.
bool PseudoTerminal::HasEnded() {
  if (int status = 0; !exitCode_ && waitpid(child_, &status, WNOHANG) == child_) {
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
  }
  return exitCode_.has_value();
}

bool PseudoTerminal::WaitUntil(const std::function<bool()>& condition) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    // Taken before reading, so that the last output of an ended program is still read and tested.
    const bool over = HasEnded() || std::chrono::steady_clock::now() > deadline;
    while (Read(5) && std::chrono::steady_clock::now() < deadline) continue;
    if (condition()) return true;
    if (over) return false;
  }
}

bool PseudoTerminal::WaitFor(std::string_view text) {
  return WaitUntil([&] { return Text().find(text) != std::string::npos; });
}

// True at once if the text has not appeared yet, so wait for it first.
bool PseudoTerminal::WaitUntilGone(std::string_view text) {
  return WaitUntil([&] { return Text().find(text) == std::string::npos; });
}

// Output is read meanwhile, or a program could block on a full terminal buffer.
std::optional<int> PseudoTerminal::WaitForExit() {
  WaitUntil([&] { return exitCode_.has_value(); });
  return exitCode_;
}

// Needs the line still up, and judges the screen only as far as it has been read.
bool PseudoTerminal::IsAsFound() const {
  termios mode{};
  Checked(tcgetattr(master_, &mode));
  return mode.c_iflag == foundMode_.c_iflag && mode.c_oflag == foundMode_.c_oflag &&
         mode.c_lflag == foundMode_.c_lflag && screen_.ModesAreUsual();
}

}  // namespace gorvan::test
