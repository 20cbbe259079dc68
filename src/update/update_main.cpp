#include "update/update_main.h"

#include <optional>
#include <utility>

#include "shared/environment.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "ui/banner.h"
#include "update/update_dialogs.h"

namespace gorvan {
namespace {

constexpr char kMediumShade = '\xB1';

void DrawTitleScreen(DialogKit& kit) {
  const bool colour = kit.ColourScreen();
  const Colour frame = colour ? 113 : 112;
  const Colour bottom = colour ? 1 : 7;
  kit.HideCursor();
  kit.FillScreen(kMediumShade, kPlainColour);
  DrawBanner(kit, {.FrameColour = frame,
                   .TextColour = 112,
                   .RuleColour = bottom,
                   .KeyLineColour = bottom,
                   .Title = Concat(" UPDATE GORVAN version 4.33 to version ", kTargetVersion),
                   .Notice = Concat(' ', kProgramNotice, ' ')});
}

void SetColourScheme(DialogKit& kit) {
  if (kit.ColourScreen()) {
    kit.SetEditColours({33, 3});
    kit.SetWindowColours({11, 1, 30, 113, 7, 3, 7, 14, 14});
    kit.SetMessageBoxColours({112, 30, 16, 112});
  } else {
    kit.SetWindowColours(kMonochromeWindows);
    kit.SetMessageBoxColours(kMonochromeMessageBoxes);
  }
}

// The rows above stay on the screen when the program has ended.
void ClearFromRow(DialogKit& kit, int row) {
  const auto offsets = kit.SetScreenOffsets(kRealScreen);
  kit.ShowCursor();
  kit.SetTextAttribute(kPlainColour);
  kit.ClearWindow({1, row, kit.ScreenColumns(), kit.ScreenRows()});
}

// The directory is joined to each file name, so it gets its separator, whether or not the operator wrote one.
std::string AsConfigDir(std::string_view directory) { return AddTrailingChar(directory, '/'); }

std::string GetConfigDirFromEnv() { return AsConfigDir(GetEnv("GORVAN")); }

}  // namespace

void UpdateMain(Terminal& terminal, std::span<const std::string> arguments) {
  const auto argument = [&](std::size_t index) { return index < arguments.size() ? arguments[index] : ""; };
  const bool forceMode = argument(0) == "/FORCE";

  DialogKit kit(terminal, AtEndOfInput::ReadEsc);
  kit.ScreenReaderMode = EqualsNoCase(argument(0), "-SFI");
  {
    // Drawn for the terminal's size, and again at each resize.
    std::optional<ScreenPart> title;
    if (!forceMode) title.emplace(kit, [&] { DrawTitleScreen(kit); });
    SetColourScheme(kit);
    UpdateDialogs(kit, forceMode ? AsConfigDir(argument(1)) : GetConfigDirFromEnv(), forceMode).ConfirmAndConvert();
  }
  // A forced run leaves the last status line where it is.
  if (!forceMode) ClearFromRow(kit, kBannerRows + 1);
}

}  // namespace gorvan
