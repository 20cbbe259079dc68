#pragma once

#include <string_view>

#include "shared/identity.h"
#include "ui/frame.h"

namespace gorvan {

// The rows at the top of the screen that the banner takes.
inline constexpr int kBannerRows = 4;

struct ScreenBanner {
  FrameChars Frame = kDoubleRuledFrame;
  Colour FrameColour = kPlainColour;
  Colour TextColour = kPlainColour;
  Colour RuleColour = kPlainColour;
  Colour KeyLineColour = kPlainColour;
  std::string_view Title;
  std::string_view Notice;
  // Of both texts; 0 for their own.
  int TextWidth = 0;
};

// Two lines in a frame across the top of the real screen, and a rule over an empty key line at its bottom.
void DrawBanner(Screen& screen, const ScreenBanner& banner);

}  // namespace gorvan
