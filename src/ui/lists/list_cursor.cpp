#include "ui/lists/list_cursor.h"

#include <algorithm>

namespace gorvan {
namespace {

int StepOf(Key key) {
  if (key == Key::Up || key == Key::Left) return -1;
  return key == Key::Down || key == Key::Right ? 1 : 0;
}

}  // namespace

void ListCursor::Resize(int count, int pageRows) {
  count_ = count;
  pageRows_ = std::min(std::max(pageRows, 1), count);
  Place(top_, current_);
}

void ListCursor::StartOn(int entry) {
  step_ = 1;
  Place(entry <= pageRows_ ? 1 : entry, entry);
}

void ListCursor::Place(int top, int entry) {
  if (count_ == 0) {
    top_ = 1;
    current_ = 0;
    return;
  }
  current_ = std::clamp(entry, 1, count_);
  top_ = std::clamp(std::clamp(top, current_ - pageRows_ + 1, current_), 1, LastTop());
}

void ListCursor::Navigate(Key key) {
  if (const int step = StepOf(key); step != 0) {
    step_ = step;
    return MoveOn();
  }
  switch (key) {
    case Key::Home:
      return MoveTo(top_);
    case Key::End:
      return MoveTo(Bottom());
    case Key::PgUp:
      return top_ == 1 ? MoveTo(1) : TurnTo(std::max(1, top_ - pageRows_));
    case Key::PgDn:
      if (top_ == LastTop()) return MoveTo(count_);
      return TurnTo(current_ + 2 * pageRows_ <= count_ ? top_ + pageRows_ : LastTop());
    case Key::CtrlPgUp:
      return top_ == 1 ? MoveTo(1) : TurnTo(1);
    case Key::CtrlPgDn:
      return top_ == LastTop() ? MoveTo(count_) : TurnTo(LastTop());
    default:
      return;
  }
}

void ListCursor::Scroll(Key key) {
  const int step = StepOf(key);
  step != 0 ? TurnTo(top_ + step) : Navigate(key);
  MoveTo(top_);
}

}  // namespace gorvan
