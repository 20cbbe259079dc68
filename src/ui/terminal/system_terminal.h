#pragma once

#include <memory>
#include <optional>
#include <string>

#include "shared/text/code_page.h"
#include "ui/terminal/painter.h"
#include "ui/terminal/terminal.h"

namespace gorvan {

// Standard input and output, taken over for as long as it lives. Either may be a file or a pipe. The terminal is left
// as it was found, also when a signal ends the program. One at a time.
//
// The screen has the size of the terminal, and no less than the smallest for which screens are drawn. When the terminal
// is resized, the screen is shown again, whole, fitted to it, and the wait for a key gives kTerminalResized, for the
// screens to be laid out for the new size; while the terminal is too small, it says so and keys are dropped.
class SystemTerminal final : public Terminal {
 public:
  SystemTerminal();
  SystemTerminal(const SystemTerminal&) = delete;
  SystemTerminal& operator=(const SystemTerminal&) = delete;
  ~SystemTerminal() override;

  ScreenSize Size() const override { return size_; }
  bool HasColour() const override { return colour_; }
  void Show(const ScreenImage& image, const ScreenCursor& cursor) override;
  std::optional<Key> ReadKey() override;
  bool KeyPending() override;
  void Suspend() override;
  void Resume() override;

 private:
  class Signals;

  // These two wait for so many milliseconds at most, or without end for a negative number.
  void AwaitKey(int milliseconds);
  bool AwaitBytes(int milliseconds);
  void FollowResize();

  // That of the terminal, and that of the screen.
  ScreenSize output_;
  ScreenSize size_;
  TerminalEncoding encoding_;
  bool colour_;
  std::unique_ptr<Painter> painter_;
  std::unique_ptr<Signals> signals_;
  std::string input_;
  std::optional<Key> next_;
  bool inputEnded_ = false;
  // Not yet told.
  bool resizeDue_ = false;
};

}  // namespace gorvan
