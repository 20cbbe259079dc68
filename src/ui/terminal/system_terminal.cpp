#include "ui/terminal/system_terminal.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>
#include <vector>

#include "shared/environment.h"
#include "ui/terminal/ansi_painter.h"
#include "ui/terminal/key_decoder.h"
#include "ui/terminal/plain_painter.h"

namespace gorvan {
namespace {

constexpr int kLargestSide = 255;
constexpr int kForever = -1;
// How long the rest of a key's sequence may take to arrive.
constexpr int kSequenceMilliseconds = 50;

// What the signal handlers share with the terminal.
// NOLINTBEGIN(cppcoreguidelines-avoid-non-const-global-variables)
termios foundMode;
volatile sig_atomic_t modeChanged = false;
volatile sig_atomic_t hungUp = false;
volatile sig_atomic_t resized = false;
volatile sig_atomic_t screenTaken = false;
// NOLINTEND(cppcoreguidelines-avoid-non-const-global-variables)

// A failure is not reported: nobody is there to read it, and the next wait for a key finds the line gone.
void WriteOut(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(STDOUT_FILENO, bytes.data(), bytes.size());
    if (written < 0 && errno != EINTR) return;
    if (written > 0) bytes.remove_prefix(written);
  }
}

// Every byte is a key, Ctrl-C, Ctrl-Q, Ctrl-V and Ctrl-Z too, and Enter stays apart from the line feed.
void SetRawMode() {
  if (tcgetattr(STDIN_FILENO, &foundMode) != 0) return;
  termios raw = foundMode;
  raw.c_iflag &= ~(BRKINT | ICRNL | IGNCR | INLCR | ISTRIP | IXON);
  raw.c_lflag &= ~(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  modeChanged = true;
  tcsetattr(STDIN_FILENO, TCSADRAIN, &raw);
}

void RestoreMode() {
  if (modeChanged) tcsetattr(STDIN_FILENO, TCSANOW, &foundMode);
  modeChanged = false;
}

void OnHangUp(int) { hungUp = true; }

void OnResize(int) { resized = true; }

void OnFatalSignal(int number) {
  if (screenTaken) {
    WriteOut(AnsiPainter::kReset);
    WriteOut("\x1B[255;1H\n");
  }
  RestoreMode();
  signal(number, SIG_DFL);
  raise(number);
}

// While a child program has the terminal, its Ctrl-C is not meant for us. Unlike ignoring, a handler is not inherited.
void OnChildsSignal(int) {}

ScreenSize SizeOfOutput() {
  winsize window{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) != 0 || window.ws_col == 0 || window.ws_row == 0) return {};
  return {window.ws_col, window.ws_row};
}

// The screen is drawn whole also on a terminal that is too small for it, to be shown when the terminal is enlarged.
ScreenSize ScreenSizeFor(ScreenSize terminal) {
  return {std::clamp(terminal.Columns, kSmallestScreen.Columns, kLargestSide),
          std::clamp(terminal.Rows, kSmallestScreen.Rows, kLargestSide)};
}

bool TerminalTypeHasColour() {
  const std::string type = GetEnv("TERM");
  const bool monochrome = type == "dumb" || type.starts_with("vt") || type.ends_with("-m") || type.ends_with("-mono");
  return !monochrome && GetEnv("NO_COLOR").empty();
}

}  // namespace

// Handlers that are in place for as long as it lives. A signal that is ignored, as under nohup, stays so.
class SystemTerminal::Signals {
 public:
  explicit Signals(void (*onInterrupt)(int)) {
    Catch(SIGHUP, OnHangUp);
    Catch(SIGWINCH, OnResize);
    for (int number : {SIGINT, SIGQUIT}) Catch(number, onInterrupt);
    for (int number : {SIGTERM, SIGPIPE, SIGABRT}) Catch(number, OnFatalSignal);
  }
  Signals(const Signals&) = delete;
  Signals& operator=(const Signals&) = delete;
  ~Signals() {
    for (const auto& [number, action] : found_) sigaction(number, &action, nullptr);
  }

 private:
  void Catch(int number, void (*handler)(int)) {
    struct sigaction action {};
    if (sigaction(number, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) return;
    found_.emplace_back(number, action);
    action.sa_handler = handler;
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
  }

  std::vector<std::pair<int, struct sigaction>> found_;
};

SystemTerminal::SystemTerminal()
    : output_(SizeOfOutput()),
      size_(ScreenSizeFor(output_)),
      encoding_(EncodingOfLocale()),
      colour_(TerminalTypeHasColour()) {
  if (isatty(STDOUT_FILENO)) {
    painter_ = std::make_unique<AnsiPainter>(size_, output_, encoding_, colour_);
  } else {
    painter_ = std::make_unique<PlainPainter>(size_, encoding_);
  }
  hungUp = false;
  Resume();
}

SystemTerminal::~SystemTerminal() {
  WriteOut(painter_->Leave());
  screenTaken = false;
  RestoreMode();
}

void SystemTerminal::Suspend() {
  WriteOut(painter_->LeaveCleared());
  screenTaken = false;
  RestoreMode();
  signals_.reset();
  signals_ = std::make_unique<Signals>(OnChildsSignal);
}

void SystemTerminal::Resume() {
  signals_.reset();
  signals_ = std::make_unique<Signals>(OnFatalSignal);
  SetRawMode();
  screenTaken = isatty(STDOUT_FILENO);
  resized = false;
  output_ = SizeOfOutput();
  size_ = ScreenSizeFor(output_);
  WriteOut(painter_->Enter(output_));
}

void SystemTerminal::FollowResize() {
  resized = false;
  output_ = SizeOfOutput();
  resizeDue_ = resizeDue_ || ScreenSizeFor(output_) != size_;
  size_ = ScreenSizeFor(output_);
  WriteOut(painter_->Resize(output_));
}

void SystemTerminal::Show(const ScreenImage& image, const ScreenCursor& cursor) {
  WriteOut(painter_->Paint(image, cursor));
}

std::optional<Key> SystemTerminal::ReadKey() {
  WriteOut(painter_->Settle());
  AwaitKey(kForever);
  if (std::exchange(resizeDue_, false)) return kTerminalResized;
  return std::exchange(next_, std::nullopt);
}

bool SystemTerminal::KeyPending() {
  AwaitKey(0);
  return next_.has_value();
}

// A resize not yet told ends the wait for a key, but not a look at the keys typed.
void SystemTerminal::AwaitKey(int milliseconds) {
  while (!next_ && !(resizeDue_ && milliseconds == kForever)) {
    if (input_.empty() && !AwaitBytes(milliseconds)) return;
    DecodedKey key = DecodeKey(input_, encoding_, MoreInput::Possible);
    if (key.Length == 0) {
      if (AwaitBytes(kSequenceMilliseconds)) continue;
      key = DecodeKey(input_, encoding_, MoreInput::None);
    }
    input_.erase(0, key.Length);
    // The operator cannot see what a key would do.
    if (output_.Holds(kSmallestScreen)) next_ = key.Value;
  }
}

bool SystemTerminal::AwaitBytes(int milliseconds) {
  // These signals are let in only during the wait, or they could slip in between the test and the wait.
  sigset_t awaited;
  sigset_t usual;
  sigemptyset(&awaited);
  sigaddset(&awaited, SIGHUP);
  sigaddset(&awaited, SIGWINCH);
  sigprocmask(SIG_BLOCK, &awaited, &usual);

  const timespec limit{.tv_sec = milliseconds / 1000, .tv_nsec = milliseconds % 1000 * 1'000'000L};
  const std::size_t known = input_.size();
  while (!inputEnded_ && !hungUp && input_.size() == known) {
    if (resized) FollowResize();
    if (resizeDue_ && milliseconds == kForever) break;
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(STDIN_FILENO, &readable);
    const int ready =
        pselect(STDIN_FILENO + 1, &readable, nullptr, nullptr, milliseconds < 0 ? nullptr : &limit, &usual);
    if (ready == 0) break;

    std::array<char, 256> bytes;
    const ssize_t count = ready < 0 ? -1 : read(STDIN_FILENO, bytes.data(), bytes.size());
    if (count > 0) {
      input_.append(bytes.data(), count);
    } else {
      inputEnded_ = count == 0 || (errno != EINTR && errno != EAGAIN);
    }
  }
  sigprocmask(SIG_SETMASK, &usual, nullptr);
  return input_.size() > known;
}

}  // namespace gorvan
