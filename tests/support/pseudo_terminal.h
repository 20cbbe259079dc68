// Runs a program on a real pseudo-terminal and reads its screen as a terminal would.
//
//   PseudoTerminal terminal({program, "-SFI"}, {.Environment = {"GORVAN=" + dir.Root()}});
//   ASSERT_TRUE(terminal.WaitFor("Do you want")) << terminal.Text();
//   terminal.Send("\x1B[C\r");
//   EXPECT_EQ(terminal.WaitForExit(), 0);
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/ansi_screen.h"

namespace gorvan::test {

struct TerminalSession {
  int Columns = 80;
  int Rows = 25;
  // "NAME=value", set after TERM=xterm and a UTF-8 locale.
  std::vector<std::string> Environment;
  // Where the program works; empty for the current directory.
  std::string Directory;
};

// Every wait gives up after half a minute, and ends at once when the program has ended.
class PseudoTerminal {
 public:
  // A program, by its path, with its arguments.
  explicit PseudoTerminal(const std::vector<std::string>& command, const TerminalSession& session = {});
  // A function, in a child process whose exit code is its result.
  explicit PseudoTerminal(const std::function<int()>& program, const TerminalSession& session = {});
  PseudoTerminal(const PseudoTerminal&) = delete;
  PseudoTerminal& operator=(const PseudoTerminal&) = delete;
  // Kills a program that is still running.
  ~PseudoTerminal();

  // Bytes as the keyboard sends them. After a lone Esc, wait for its effect: with the next byte it may be another key.
  void Send(std::string_view bytes) const;
  void Signal(int number) const;
  // As when the operator resizes the window: the program is told by SIGWINCH.
  void Resize(int columns, int rows);
  // Drops the line, as when the operator's window is closed.
  void HangUp();

  bool WaitUntil(const std::function<bool()>& condition);
  bool WaitFor(std::string_view text);
  bool WaitUntilGone(std::string_view text);
  // The exit code; minus the signal that ended the program; nothing when it does not end.
  std::optional<int> WaitForExit();

  // As far as the waits have read it.
  const AnsiScreen& Screen() const { return screen_; }
  std::string Text() const { return screen_.Text(); }
  // The terminal's modes, cursor and colours are as they were before the program started.
  bool IsAsFound() const;

 private:
  bool Read(int milliseconds);
  bool HasEnded();

  AnsiScreen screen_;
  int master_ = -1;
  int slave_ = -1;
  termios foundMode_{};
  pid_t child_ = -1;
  std::optional<int> exitCode_;
};

}  // namespace gorvan::test
