#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ui/box.h"
#include "ui/lists/list_cursor.h"

namespace gorvan {

// What a list does once a screen has handled a key. Unless it ends, it is laid out and drawn anew.
enum class ListAction {
  Stay,
  MoveOn,  // after a typed key: one entry on, in the direction of the last arrow key
  Choose,  // ends with the current entry, unless there is none or Enter is among the HandledKeys
  Quit,    // after one of the HandledKeys: ends as Esc does
};

// A scrolling list in the middle of the real screen, in which one entry is chosen. Entries are numbered from 1.
//
//   ViewMgrOBJ list(kit, "Select", 20);
//   list.EscReturnsZero = true;
//   for (...) list.AddLine(text);
//   if (const int entry = list.Run(1)) ...
//
// Screens derive from it to give keys a meaning.
class ViewMgrOBJ : public BoxOBJ {
 public:
  static constexpr int kMostEntries = 64000;

  // The width is that of the text, and grows with the lines that are added.
  ViewMgrOBJ(DialogKit& kit, std::string_view title, int width);

  std::string ColumnHeader;
  std::string KeyHint = "~F4~-find";
  // The keys that go to HandleKey, letters in upper case. Enter, Ins, Del and F2 go there anyway.
  KeySet HandledKeys{Key::Space};
  // A full list ignores further lines.
  int MaxEntries = kMostEntries;
  bool HideNumbers = false;
  bool EscReturnsZero = false;
  // F4 or a typed character starts a search. Ctrl-Enter then looks at the start of each entry only.
  bool TypeToSearch = true;
  // There is no cursor, and the arrows move the page.
  bool ScrollOnly = false;
  // The rows of the screen that a long list does not use for entries; at least 4.
  int BottomMargin = 5;

  // Lines are cut to 80 characters.
  void AddLine(std::string_view text);
  void SetLine(int entry, std::string_view text);
  const std::string& Line(int entry) const { return lines_.at(entry - 1); }
  int EntryCount() const { return static_cast<int>(lines_.size()); }

  // Starts on an entry: the first for 0, the last for a number past it. Gives the chosen entry; when none was chosen
  // (Esc, F9, F10, nothing to show), the number it was given, or 0 with EscReturnsZero. The screen's offsets are off.
  int Run(int entry);

 protected:
  // The base chooses on Enter and ignores the rest.
  virtual ListAction HandleKey(Key key);
  // What is shown and searched. A screen whose entries are in a table of its own adds empty lines and overrides this.
  virtual std::string EntryText(int entry) const { return Line(entry); }
  // The base writes a blank, the number and the text.
  virtual void DrawLine(int entry, bool current);
  // A screen that opens with an empty list too answers true.
  virtual bool HasEntries() const { return !lines_.empty(); }

  // For DrawLine: fills the entry's row from the left frame to the right one.
  void WriteLine(int entry, bool current, std::string_view text);
  Colour LineColour(bool current) const;
  // In five columns; empty with HideNumbers.
  std::string NumberText(int entry) const;

  // For HandleKey. The current entry is 0 in an empty list.
  int Current() const { return Cursor.Current(); }
  // After the current entry, and the cursor moves onto it.
  void InsertLine(std::string_view text);
  // The current entry.
  void DeleteLine();

  // A copy of it can be assigned back as long as the list has the length that it had.
  ListCursor Cursor;

 private:
  enum class Outcome { GoOn, Chosen, Escaped };

  Outcome Act(Key key);
  Outcome Delegate(Key key);
  void Search(std::string_view start);
  bool Match(int entry, std::string_view text, bool prefix) const;
  void ShowEmptyMessage();

  void FitCursor();
  void LayOut();
  void DrawBox();
  void DrawPage();
  void ShowKeyHint();

  std::vector<std::string> lines_;
};

}  // namespace gorvan
