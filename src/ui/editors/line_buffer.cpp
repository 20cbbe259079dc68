#include "ui/editors/line_buffer.h"

#include <algorithm>
#include <utility>

#include "shared/text/strings.h"
#include "ui/editors/picture.h"

namespace gorvan {
namespace {

constexpr char kPlaceholder = '\xB0';  // ░
constexpr std::string_view kWordSeparators = "/ ;:\\.";

}  // namespace

LineBuffer::LineBuffer(std::string_view text, std::string_view picture)
    : text_(text.substr(0, picture.size())),
      picture_(picture),
      hasLiterals_(!std::all_of(picture.begin(), picture.end(), IsMaskLetter)) {
  MoveToEnd();
}

std::string LineBuffer::Display() const {
  std::string display = text_;
  for (char letter : picture_.substr(text_.size())) display += IsMaskLetter(letter) ? kPlaceholder : letter;
  return display;
}

// The cursor never rests on a literal, and fills in those it passes.
void LineBuffer::MoveTo(std::size_t position) {
  for (cursor_ = position; cursor_ < picture_.size() && !IsMaskLetter(picture_[cursor_]); ++cursor_) {
    text_.replace(cursor_, 1, 1, picture_[cursor_]);
  }
}

void LineBuffer::MoveLeft() {
  std::size_t position = cursor_;
  while (position > 0 && !IsMaskLetter(picture_[position - 1])) --position;
  if (position > 0) cursor_ = position - 1;
}

void LineBuffer::MoveRight() { MoveTo(std::min(cursor_ + 1, text_.size())); }

void LineBuffer::MoveToPreviousWord() {
  std::size_t position = cursor_;
  while (position > 0 && Contains(kWordSeparators, text_[position - 1])) --position;
  while (position > 0 && !Contains(kWordSeparators, text_[position - 1])) --position;
  MoveTo(position);
}

std::size_t LineBuffer::NextWord() const {
  const std::size_t gap = text_.find_first_of(kWordSeparators, cursor_);
  return std::min(text_.find_first_not_of(kWordSeparators, gap), text_.size());
}

void LineBuffer::EraseUpTo(std::size_t end) {
  if (hasLiterals_ || cursor_ == text_.size()) return;
  text_.erase(cursor_, end - cursor_);
  changed_ = true;
}

void LineBuffer::Backspace() {
  const std::size_t from = cursor_;
  MoveLeft();
  if (cursor_ == from) return;
  changed_ = true;
  if (!hasLiterals_) {
    Delete();
  } else if (from == text_.size()) {
    text_.erase(cursor_);
  }
}

void LineBuffer::Clear() {
  const std::string before = std::exchange(text_, {});
  MoveToStart();
  changed_ = changed_ || text_ != before;
}

bool LineBuffer::AcceptsTypeOver(char typed) const {
  const auto letter = cursor_ < picture_.size() ? picture_.begin() + cursor_
                                                : std::find_if(picture_.begin(), picture_.end(), IsMaskLetter);
  return letter != picture_.end() && AcceptedByMask(*letter, typed, text_).has_value();
}

void LineBuffer::Type(char typed, bool inserting) {
  if (cursor_ == picture_.size()) return;
  const auto stored = AcceptedByMask(picture_[cursor_], typed, text_);
  if (!stored) return;
  text_.replace(cursor_, inserting && !hasLiterals_ ? 0 : 1, 1, *stored);
  text_.resize(std::min(text_.size(), picture_.size()));
  changed_ = true;
  MoveTo(cursor_ + 1);
}

}  // namespace gorvan
