/*
 * Turns the colours stored in the setup record into settings of the dialog kit, and paints the
 * background and banner with them. The stored text is a byte image of ColourScheme:
 * DefaultColourScheme hands out the built-in image, and SchemeFrom lays a stored one over the
 * defaults. Both forms of ApplyColourScheme end by repainting, after the kit has its colours,
 * because the drawing reads them back through kit.Colours(). The session form also sets the editor
 * and link colours, which are kept in the session.
 */
#include "setup/program/colour_scheme.h"

#include "shared/text/concat.h"
#include "ui/banner.h"

namespace gorvan {
namespace {

// The stored text, with its default values.
struct ColourScheme {
  Colour ActiveFrame = 11;
  Colour InactiveFrame = 1;
  Colour Title = 30;
  Colour Highlight = 113;
  Colour Item = 7;
  Colour Field = 3;
  Colour Unused7 = 3;
  Colour KeyLine = 7;
  Colour KeyLineHighlight = 14;
  Colour Picker = 14;
  Bytes<4> Unused11{2};
  MessageBoxColours Message{112, 30, 16, 112};
  Colour Unused19 = 0;
  Colour Edit = 33;
  ExtraColours Extra{'\xB1', 7, 113, 112, 1};
  ViewerColours Viewer{63, 63, 48, 112};
  EditorColours Editor{11, 63, 7, 15};
  LinkColours Links{15, 12, 14, 3, 11};
};
// The members are the stored layout byte for byte, so the unused ones hold their places and the
// asserts stop a change that would shift later colours. Message, for instance, follows ten single
// colours and four unused bytes, which puts it at 14.
static_assert(StoredRecord<ColourScheme> && sizeof(ColourScheme) == 38 && offsetof(ColourScheme, Message) == 14 &&
              offsetof(ColourScheme, Extra) == 20 && offsetof(ColourScheme, Editor) == 29);

constexpr ColourScheme kDefaultScheme;
constexpr EditColours kMonochromeEdits{15, 15};
constexpr ViewerColours kMonochromeViewer{15, 15, 7, 15};
constexpr EditorColours kMonochromeEditor{15, 15, 7, 15};

ColourScheme SchemeFrom(std::string_view stored) {
  ColourScheme scheme;
  // copy takes the shorter of the two lengths. A stored text of 20 bytes sets everything up to
  // Edit and leaves Extra and what follows at their defaults; bytes past 38 are ignored.
  stored.copy(WritableBytesOf(scheme).data(), sizeof scheme);
  return scheme;
}

ScreenBanner BannerIn(const KitColours& colours) {
  return {.FrameColour = colours.Extra.HeaderFrameColour,
          .TextColour = colours.Extra.HeaderTextColour,
          .RuleColour = colours.Extra.StatusLineColour,
          .KeyLineColour = colours.Window.KeyLineColour};
}

}  // namespace

// The view points at a constant with static storage, so it stays valid for the whole run.
std::string_view DefaultColourScheme() { return BytesOf(kDefaultScheme); }

void ApplyColourScheme(DialogKit& kit, std::string_view stored) {
  if (kit.ColourScreen()) {
    const ColourScheme s = SchemeFrom(stored);
    kit.SetWindowColours({s.ActiveFrame, s.InactiveFrame, s.Title, s.Highlight, s.Item, s.Field, s.KeyLine,
                          s.KeyLineHighlight, s.Picker});
    kit.SetMessageBoxColours(s.Message);
    kit.SetEditColours({s.Edit, s.Field});
    kit.SetExtraColours(s.Extra);
    kit.SetViewerColours(s.Viewer);
  } else {
    // The extra colours are not set in this branch, so the background and banner use those that
    // the kit already has.
    kit.SetWindowColours(kMonochromeWindows);
    kit.SetMessageBoxColours(kMonochromeMessageBoxes);
    kit.SetEditColours(kMonochromeEdits);
    kit.SetViewerColours(kMonochromeViewer);
  }
  DrawSetupBackground(kit);
}

void ApplyColourScheme(SetupSession& session) {
  const std::string_view stored = session.Setup().ScreenColours;
  const bool colour = session.Kit.ColourScreen();
  session.EditorColour = colour ? SchemeFrom(stored).Editor : kMonochromeEditor;
  session.LinkColour = colour ? SchemeFrom(stored).Links : kDefaultScheme.Links;
  ApplyColourScheme(session.Kit, stored);
}

void DrawSetupBackground(DialogKit& kit) {
  kit.FillScreen(kit.Colours().Extra.BackgroundChar, kit.Colours().Extra.BackgroundColour);
  DrawSetupBanner(kit);
}

void DrawSetupBanner(DialogKit& kit) {
  const std::string title = Concat(" GORVAN ", VersionText(), " for ", PlatformText, " setup program");
  const std::string notice = Concat(' ', kProgramNotice);
  ScreenBanner banner = BannerIn(kit.Colours());
  banner.Frame = kSingleFrame;
  banner.Title = title;
  banner.Notice = notice;
  DrawBanner(kit, banner);
}

void ShowInstallBanner(DialogKit& kit) {
  ScreenBanner banner = BannerIn(kit.Colours());
  banner.Title = "GORVAN installation program";
  banner.Notice = kProgramNotice;
  banner.TextWidth = 70;
  DrawBanner(kit, banner);
}

}  // namespace gorvan
