/*
 * Paints the banner and the bottom two rows on the real screen, sized from its columns and rows at
 * the time of the call.
 */
#include "ui/banner.h"

namespace gorvan {

void DrawBanner(Screen& screen, const ScreenBanner& banner) {
  const auto offsets = screen.SetScreenOffsets(kRealScreen);
  const int right = screen.ScreenColumns();
  const int bottom = screen.ScreenRows();

  // With kBannerRows at 4 the frame takes rows 1 and 4, which leaves 2 and 3 for the texts.
  const ScreenRect top{1, 1, right, kBannerRows};
  screen.FillArea(top, ' ', banner.FrameColour);
  DrawFrame(screen, top, banner.FrameColour, banner.Frame);
  screen.WriteAt(3, 2, banner.TextColour, banner.Title, banner.TextWidth);
  screen.WriteAt(3, 3, banner.TextColour, banner.Notice, banner.TextWidth);

  screen.FillArea({1, bottom - 1, right, bottom - 1}, kDoubleRuledFrame.Horizontal, banner.RuleColour);
  screen.FillArea({1, bottom, right, bottom}, ' ', banner.KeyLineColour);
}

}  // namespace gorvan
