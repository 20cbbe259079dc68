/*
 * Moves a highlight between items by key until a key ends the run, then gives back the chosen item
 * or a code for how it ended. A hot key's handler may change the items, so the item number is
 * wrapped into range after each key that can move it. Opening pushes the screen once and closing
 * pops it; opening a window that is already open just draws it again and sets its quiet state
 * anew.
 */
#include "ui/window_box.h"

#include <algorithm>
#include <utility>

namespace gorvan {

void WindowBox::Open() {
  SkipRun = QuietOpen;
  HighlightOn = !(QuietOpen && Kit().AnnounceFields);
  if (!std::exchange(open_, true)) {
    // A window opened from a box that is kept off the key line keeps itself there as its own places say.
    offsets_.emplace(Kit(), ScreenOffsets{Kit().Offsets().RowOffsetOn, Kit().Offsets().ColumnOffsetOn});
    Kit().PushScreen({.Draw = [this] { DrawFrame(Active()); }, .Area = Corners});
  }
  ClearArea();
  DrawActive();
}

void WindowBox::Close() {
  if (!std::exchange(open_, false)) return;
  Kit().PopScreen();
  offsets_.reset();
}

int WindowBox::Run(int item) {
  item = Wrapped(item);
  Highlight(item);
  if (std::exchange(SkipRun, false) && Kit().AnnounceFields) return item;

  Key key{};
  do {
    key = Kit().ReadKey();
    // In a do-while loop `continue` goes on to the condition, so plain characters, which move
    // nothing, can still end the run.
    if (key != Key::Tab && !IsExtended(key)) continue;
    const int previous = PrevItem = item;
    item = Wrapped(ItemAfter(key, item));
    if (item != previous) Unhighlight(previous);
    Highlight(item);
  } while (!Ends(key));

  PrevItem = item;
  LastKey = key;
  Unhighlight(item);
  if (key == Key::Esc) return kEscaped;
  if (key == Key::F9) return kEndedByF9;
  // Enter in a window without items gives 0 as well, the same as kEscaped; LastKey tells the two
  // apart.
  return key == Key::F10 ? kEndedByF10 : item;
}

// 0 in a window without items.
int WindowBox::Wrapped(int item) const {
  if (item < 1 || Items.empty()) return ItemCount();
  return item > ItemCount() ? 1 : item;
}

bool WindowBox::Ends(Key key) const {
  if (key == Key::Enter || key == Key::Esc || TermChars.Has(key)) return true;
  return FKeysOn && (key == Key::F9 || key == Key::F10);
}

int WindowBox::ItemAfter(Key key, int item) {
  switch (key) {
    case Key::Tab:
    case Key::Down:
      return Neighbour(item, +1, &ItemRecord::X, item + 1);
    case Key::ShiftTab:
    case Key::Up:
      return Neighbour(item, -1, &ItemRecord::X, item - 1);
    case Key::Left:
      return Neighbour(item, -1, &ItemRecord::Y, item);
    case Key::Right:
      return Neighbour(item, +1, &ItemRecord::Y, item);
    case Key::Home:
    case Key::PgUp:
      return 1;
    case Key::End:
    case Key::PgDn:
      return ItemCount();
    case Key::F1:
      Kit().ShowHelpTopic(item > 0 && Items[item - 1].HelpTopic != 0 ? Items[item - 1].HelpTopic : HelpTopic);
      return item;
    case Key::AltZ:
      Kit().ShellIfAllowed();
      return item;
    case Key::F9:
    case Key::F10:
      return item;
    default:
      if (HotKeysOn && RunHotKey(key, false)) HotKeyUsed = true;
      return item;
  }
}

// Looks for the next item in the same column (X) or row (Y). With items 1 and 2 on one row and 3
// and 4 below them, Down goes from 1 to 3; from 3 it finds no other in the column and takes 3 + 1
// = 4, and from 4 it gives 5, which Wrapped turns into 1.
int WindowBox::Neighbour(int item, int step, int ItemRecord::*sameAxis, int otherwise) const {
  for (int other = item + step; other >= 1 && other <= ItemCount(); other += step) {
    if (Items[other - 1].*sameAxis == Items[item - 1].*sameAxis) return other;
  }
  return otherwise;
}

// An item stops before the right frame.
int WindowBox::CaptionWidth(const ItemRecord& item) const {
  // The room is counted from the item's own column, prefix included: with the frame at column 40,
  // an item at 30 and a prefix of 3, the caption gets at most 7.
  return std::min(WidthOf(item), Corners.X2 - item.X) - VisibleLength(item.Prefix);
}

void WindowBox::Highlight(int item) {
  if (item == 0) return;
  const ItemRecord& record = Items[item - 1];
  if (record.HelpTopic != 0) Kit().CurrentHelpTopic = record.HelpTopic;
  if (HighlightOn) {
    Kit().WriteFocused(record.X + VisibleLength(record.Prefix), record.Y, Colours.HighlightColour, record.Caption,
                       CaptionWidth(record));
  }
  if (!record.HelpLine.empty()) Kit().ShowKeyLine(record.HelpLine, Colours.KeyLineColour, Colours.KeyLineHighlight);
}

// A hot key's handler may have taken the item away.
void WindowBox::Unhighlight(int item) {
  if (item == 0 || item > ItemCount() || !HighlightOn) return;
  const ItemRecord& record = Items[item - 1];
  Kit().WriteAt(record.X + VisibleLength(record.Prefix), record.Y, Colours.ItemColour, record.Caption,
                CaptionWidth(record));
}

}  // namespace gorvan
