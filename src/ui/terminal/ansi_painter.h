#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/text/code_page.h"
#include "ui/terminal/painter.h"
#include "ui/terminal/screen_fit.h"

namespace gorvan {

// Paints a terminal by ANSI sequences, and only the cells that changed. It uses no alternate screen: what a program
// leaves on the screen stays there, with the shell's prompt below it.
//
// An image of another size than the terminal's, as that of a screen laid out before the terminal was resized, is fitted
// to it as ScreenFit says. A terminal too small for the screens is told so instead.
class AnsiPainter final : public Painter {
 public:
  // Undoes every mode that painting sets: colours, line wrap, the cursor's shape and its hiding.
  static constexpr std::string_view kReset = "\x1B[0m\x1B[?7h\x1B[0 q\x1B[?25h";

  AnsiPainter(ScreenSize size, ScreenSize terminal, TerminalEncoding encoding, bool colour)
      : terminal_(terminal), encoding_(encoding), colour_(colour), latest_(size) {}

  std::string Enter(ScreenSize terminal) override;
  std::string Paint(const ScreenImage& image, const ScreenCursor& cursor) override;
  std::string Resize(ScreenSize terminal) override;
  std::string Settle() override { return {}; }
  std::string LeaveCleared() override;
  std::string Leave() override;

 private:
  void Forget();
  std::string TooSmallNotice();
  // True when the image is placed otherwise than before.
  bool Place(const ScreenImage& image);
  void PaintRow(std::string& out, const ScreenImage& image, int row);
  int LastUsedRow() const;

  ScreenSize terminal_;
  TerminalEncoding encoding_;
  bool colour_;
  // What the program has asked for last, to be painted again after a resize.
  ScreenImage latest_;
  ScreenCursor latestCursor_;
  bool painted_ = false;
  ScreenFit fit_;
  ScreenSize placedFor_;
  ScreenSize placedSize_;
  // What the terminal is known to show and to be set to.
  std::optional<ScreenImage> shown_;
  std::optional<ScreenCursor> cursor_;
  std::optional<Colour> attribute_;
  bool noticeShown_ = false;
};

}  // namespace gorvan
