#pragma once

#include <optional>

#include "ui/box.h"

namespace gorvan {

// A menu or form: the user moves a highlight between the items and chooses one. Items are numbered from 1.
//
//   window.Open();
//   for (int item = 1; (item = window.Run(item)) != WindowBox::kEscaped;) ...
class WindowBox : public KeyObj {
 public:
  // The results of Run that are no item.
  static constexpr int kEscaped = 0;
  static constexpr int kEndedByF9 = 254;
  static constexpr int kEndedByF10 = 255;

  using KeyObj::KeyObj;
  ~WindowBox() override { Close(); }

  // F9 and F10 end Run.
  bool FKeysOn = false;
  bool HotKeysOn = false;
  bool HighlightOn = true;
  // In announce-fields mode the first Run after Open returns at once, and nothing is highlighted.
  bool QuietOpen = false;
  bool SkipRun = false;
  // Keys that choose the current item as Enter does.
  KeySet TermChars{TypedKey('='), Key::F3};

  // What Run leaves behind: the item that was current, the key that ended it, and whether a hot key has ever run.
  int PrevItem = 0;
  Key LastKey{};
  bool HotKeyUsed = false;

  // Saves the screen and draws the window.
  void Open();
  // Starts on an item: the first for a number past the last, the last for 0.
  int Run(int item);
  // Restores the screen, if the window is open.
  void Close();

 private:
  int Wrapped(int item) const;
  int ItemAfter(Key key, int item);
  int Neighbour(int item, int step, int ItemRecord::*sameAxis, int otherwise) const;
  bool Ends(Key key) const;
  void Highlight(int item);
  void Unhighlight(int item);
  int CaptionWidth(const ItemRecord& item) const;

  bool open_ = false;
  std::optional<Screen::OffsetScope> offsets_;
};

}  // namespace gorvan
