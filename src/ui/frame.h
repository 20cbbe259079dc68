#pragma once

#include "ui/screen.h"

namespace gorvan {

struct FrameChars {
  char TopLeft;
  char TopRight;
  char BottomLeft;
  char BottomRight;
  char Horizontal;
  char Vertical;
};

// ┌ ┐ └ ┘ ─ │
inline constexpr FrameChars kSingleFrame{'\xDA', '\xBF', '\xC0', '\xD9', '\xC4', '\xB3'};
// ╒ ╕ ╘ ╛ ═ │
inline constexpr FrameChars kDoubleRuledFrame{'\xD5', '\xB8', '\xD4', '\xBE', '\xCD', '\xB3'};
// √, the mark of a selected entry.
inline constexpr char kSelectedMark = '\xFB';

// The inside of a frame is not touched.
void DrawFrame(Screen& screen, const ScreenRect& corners, Colour colour, const FrameChars& chars = kSingleFrame);

// The shadow keeps off the two bottom rows of the screen, which belong to the status and key lines.
void DrawShadowFrame(Screen& screen, const ScreenRect& corners, Colour colour);

}  // namespace gorvan
