#pragma once

#include <iosfwd>
#include <string_view>

#include "shared/text/code_page.h"

namespace gorvan {

// Plain line output, for a run that has no full screen. Only a terminal gets colours. Texts are in code page 437 and
// come out in the encoding of the locale. A terminal gets each line at once; a file or a pipe, as under cron, gets them
// in blocks, and FlushOutput sends what waits.
class Console {
 public:
  // Standard output.
  Console();
  Console(std::ostream& out, bool isTerminal, TerminalEncoding encoding)
      : out_(out), isTerminal_(isTerminal), encoding_(encoding) {}
  // Standard error, for what tells the operator of a mistake.
  static Console ForErrors();
  // Standard output and standard error are one file, terminal or pipe, so a line on one is on the other.
  static bool OutputIsErrors();

  bool IsTerminal() const { return isTerminal_; }

  // Whatever runs another program, waits, or writes to standard error calls this first, so that what the operator sees
  // keeps its order.
  static void FlushOutput();

  // Texts come from strangers, so control characters are shown as blanks and never reach a terminal as such.
  void WriteLine(std::string_view text);
  // A line that the next one overwrites. Only a terminal gets it.
  void WriteProgress(std::string_view text);

  // A prompt stays on its line until it is erased.
  void ShowPrompt(std::string_view text);
  void ErasePrompt();
  // Back to the terminal's own colours, whatever a child program has left.
  void ResetColour();

  // The start-up banner of the processing program.
  void ShowBanner();

 private:
  void Control(std::string_view sequence);
  void EraseProgress();
  std::string Shown(std::string_view text) const;

  std::ostream& out_;
  bool isTerminal_;
  TerminalEncoding encoding_;
  bool showsProgress_ = false;
};

}  // namespace gorvan
