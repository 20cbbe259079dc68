#pragma once

#include "ui/terminal/key.h"

namespace gorvan {

// Which page of a list is shown, and which entry on it is current. Entries are numbered from 1. The page is always as
// full as the list allows, and holds the current entry.
class ListCursor {
 public:
  int Top() const { return top_; }
  // 0 in an empty list.
  int Current() const { return current_; }
  int PageRows() const { return pageRows_; }
  // The last entry of the page.
  int Bottom() const { return top_ + pageRows_ - 1; }

  // The page is no longer than the list.
  void Resize(int count, int pageRows);
  // An entry beyond the first page comes to stand as high as it can.
  void StartOn(int entry);
  // Scrolls no further than it must.
  void MoveTo(int entry) { Place(top_, entry); }
  // Numbers outside the list stand for its nearest end.
  void Place(int top, int entry);

  // One entry in the direction of the last arrow key.
  void MoveOn() { MoveTo(current_ + step_); }
  // What the arrow and paging keys do; nothing for other keys. Home and End stay on the page.
  void Navigate(Key key);
  // The same for a list that is only read: the arrows move the page.
  void Scroll(Key key);

 private:
  // The cursor keeps its row.
  void TurnTo(int top) { Place(top, current_ + top - top_); }
  int LastTop() const { return count_ - pageRows_ + 1; }

  int count_ = 0;
  int pageRows_ = 0;
  int top_ = 1;
  int current_ = 0;
  int step_ = 1;
};

}  // namespace gorvan
