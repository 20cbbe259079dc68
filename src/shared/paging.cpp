#include "shared/paging.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>

#include "shared/interruptions.h"

namespace gorvan {

bool IsInteractive() { return ::isatty(STDIN_FILENO) == 1 && ::isatty(STDOUT_FILENO) == 1; }

int GetScreenHeight() {
  constexpr int kUsualHeight = 25;
  winsize window{};
  return ::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0 && window.ws_row > 0 ? window.ws_row : kUsualHeight;
}

KeyAnswer WaitForKey(std::chrono::milliseconds limit) {
  constexpr char kEscape = '\x1B';
  constexpr char kControlC = '\x03';

  termios found{};
  if (::tcgetattr(STDIN_FILENO, &found) != 0) return KeyAnswer::GoOn;
  const DeferredInterruptions untilTheModeIsBack;
  termios single = found;
  single.c_lflag &= ~(ECHO | ICANON | ISIG);
  single.c_cc[VMIN] = 1;
  single.c_cc[VTIME] = 0;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &single);

  // A cursor key is an Esc with more behind it.
  std::array<char, 8> key{};
  pollfd input{.fd = STDIN_FILENO, .events = POLLIN, .revents = 0};
  const bool pressed = ::poll(&input, 1, static_cast<int>(limit.count())) > 0;
  const bool oneByte = pressed && ::read(STDIN_FILENO, key.data(), key.size()) == 1;
  ::tcsetattr(STDIN_FILENO, TCSANOW, &found);
  return oneByte && (key[0] == kEscape || key[0] == kControlC) ? KeyAnswer::Abort : KeyAnswer::GoOn;
}

}  // namespace gorvan
