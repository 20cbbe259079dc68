#include "ui/frame.h"

#include <algorithm>

#include "shared/text/concat.h"

namespace gorvan {

void DrawFrame(Screen& screen, const ScreenRect& corners, Colour colour, const FrameChars& chars) {
  const auto [left, top, right, bottom] = corners;
  const std::string line(std::max(0, right - left - 1), chars.Horizontal);
  screen.WriteAt(left, top, colour, Concat(chars.TopLeft, line, chars.TopRight));
  screen.WriteAt(left, bottom, colour, Concat(chars.BottomLeft, line, chars.BottomRight));
  screen.FillArea({left, top + 1, left, bottom - 1}, chars.Vertical, colour);
  screen.FillArea({right, top + 1, right, bottom - 1}, chars.Vertical, colour);
}

void DrawShadowFrame(Screen& screen, const ScreenRect& corners, Colour colour) {
  DrawFrame(screen, corners, colour);
  const auto [left, top, right, bottom] = corners;
  screen.RecolourArea({right + 1, top + 1, right + 1, bottom}, kShadowColour);
  if (bottom + screen.RowOffset() <= screen.ScreenRows() - 3) {
    screen.RecolourArea({left + 2, bottom + 1, right + 1, bottom + 1}, kShadowColour);
  }
}

}  // namespace gorvan
