#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/text/code_page.h"
#include "ui/terminal/painter.h"

namespace gorvan {

// Paints a terminal by ANSI sequences, and only the cells that changed. It uses no alternate screen: what a program
// leaves on the screen stays there, with the shell's prompt below it.
class AnsiPainter final : public Painter {
 public:
  // Undoes every mode that painting sets: colours, line wrap, the cursor's shape and its hiding.
  static constexpr std::string_view kReset = "\x1B[0m\x1B[?7h\x1B[0 q\x1B[?25h";

  AnsiPainter(ScreenSize size, TerminalEncoding encoding, bool colour)
      : size_(size), encoding_(encoding), colour_(colour) {}

  std::string Enter() override;
  std::string Paint(const ScreenImage& image, const ScreenCursor& cursor) override;
  std::string Settle() override { return {}; }
  std::string LeaveCleared() override;
  std::string Leave() override;

 private:
  void PaintRow(std::string& out, const ScreenImage& image, int row);
  int LastUsedRow() const;

  ScreenSize size_;
  TerminalEncoding encoding_;
  bool colour_;
  // What the terminal is known to show and to be set to.
  std::optional<ScreenImage> shown_;
  std::optional<ScreenCursor> cursor_;
  std::optional<Colour> attribute_;
};

}  // namespace gorvan
