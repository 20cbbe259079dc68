/*
 * Keeps the items of a box in screen coordinates and draws them with its frame, title and header.
 * Items are placed from the corners as they are added, so Centre, which moves both, belongs after
 * the last AddItem and before the drawing. A hot key that matches runs its handler between an
 * inactive and an active drawing of the box.
 */
#include "ui/box.h"

#include <algorithm>
#include <utility>

#include "shared/text/concat.h"
#include "ui/frame.h"

namespace gorvan {
namespace {

constexpr std::size_t kLongestLabel = 30;
constexpr std::size_t kMostItems = 100;
constexpr std::size_t kLongestCaption = 75;
constexpr std::size_t kLongestHelpLine = 100;
constexpr std::size_t kMostHotKeys = 20;

// A title or header as it stands on the border.
std::string Label(std::string_view text) { return Concat(' ', text.substr(0, kLongestLabel), ' '); }

}  // namespace

BoxOBJ::BoxOBJ(DialogKit& kit, const ScreenRect& corners, std::string_view title)
    : Corners(corners), Title(title), Colours(kit.Colours().Window), kit_(kit) {}

void BoxOBJ::AddItem(int dx, int dy, std::string_view caption, std::string_view helpLine, int helpTopic) {
  if (Items.size() >= kMostItems) return;
  Items.push_back({.X = Corners.X1 + dx,
                   .Y = Corners.Y1 + dy,
                   .Caption = std::string(caption.substr(0, kLongestCaption)),
                   .HelpLine = std::string(helpLine.substr(0, kLongestHelpLine)),
                   .HelpTopic = helpTopic});
  // Measured after the cut, so that a caption counts only with what is kept of it.
  ItemWidth = std::max(ItemWidth, VisibleLength(Items.back().Caption));
}

// Items keep their distance from the top-left corner. Five items, the widest 20, give the corners
// 28, 9, 51, 17. If they were added from dx 2 and dy 2 down, they now stand in columns 30 to 49
// and rows 11 to 15, one blank inside the frame.
void BoxOBJ::Centre() {
  const int left = std::max(1, (76 - ItemWidth) / 2);
  const int top = (15 - ItemCount()) / 2 + 4;
  for (ItemRecord& item : Items) {
    item.X += left - Corners.X1;
    item.Y += top - Corners.Y1;
  }
  Corners = {left, top, left + ItemWidth + 3, top + ItemCount() + 3};
}

void BoxOBJ::ClearArea() { kit_.FillArea(Corners, ' ', Colours.ActiveFrameColour); }

void BoxOBJ::Draw(bool active) {
  DrawFrame(active);

  for (const ItemRecord& item : Items) {
    const std::string text = item.Prefix + item.Caption;
    if (&item == &Items.front()) {
      kit_.WriteFocused(item.X, item.Y, Colours.ItemColour, text, WidthOf(item));
    } else {
      kit_.WriteAt(item.X, item.Y, Colours.ItemColour, text, WidthOf(item));
    }
  }
}

void BoxOBJ::DrawFrame(bool active) {
  active_ = active;
  DrawShadowFrame(kit_, Corners, active ? Colours.ActiveFrameColour : Colours.InactiveFrameColour);
  if (active && !Title.empty()) {
    const std::string label = Label(Title);
    kit_.WriteAt(Corners.X2 - VisibleLength(label), Corners.Y1, Colours.TitleColour, label);
  }
  if (active) DrawHeader();
}

void BoxOBJ::DrawHeader() {
  if (Header.empty()) return;
  const std::string label = Label(Header);
  kit_.WriteAt(Corners.X1 + 1, Corners.Y1, Colours.TitleColour, label);
  const int first = Corners.X1 + 1 + VisibleLength(label);
  // With X2 at 40 and the title "Setup", 7 columns with its blanks, the title starts at 33 and the
  // fill ends at 32. The fill wipes what a longer header has left.
  const int last = Corners.X2 - VisibleLength(Label(Title)) - 1;
  kit_.FillArea({first, Corners.Y1, last, Corners.Y1}, kSingleFrame.Horizontal, Colours.ActiveFrameColour);
}

void KeyObj::AddKey(HotKey key) {
  if (hotKeys_.size() < kMostHotKeys) hotKeys_.push_back(std::move(key));
}

// Of several keys that match, the one added first wins; adding a key again does not replace it.
bool KeyObj::RunHotKey(Key key, bool inRecordView) {
  const auto found = std::find_if(hotKeys_.begin(), hotKeys_.end(), [&](const HotKey& hotKey) {
    return hotKey.Trigger == key && hotKey.InRecordView == inRecordView;
  });
  if (found == hotKeys_.end()) return false;
  const HotKey hotKey = *found;
  CallHandler(hotKey, Colours.FieldColour);
  return true;
}

// The key is a copy, since the handler may change the keys.
void KeyObj::CallHandler(const HotKey& key, Colour colour) {
  DrawInactive();
  key.Handler(key.Column, key.Row, colour);
  DrawActive();
}

}  // namespace gorvan
