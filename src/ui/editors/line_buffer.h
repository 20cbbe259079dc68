#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gorvan {

// A line under a picture (see picture.h) with a cursor in it. A picture with literals keeps every character in its
// place, so nothing is inserted into it or deleted from its middle.
class LineBuffer {
 public:
  // The cursor starts after the text, which is cut to the picture's length.
  LineBuffer(std::string_view text, std::string_view picture);

  const std::string& Text() const { return text_; }
  // From 0 up to the picture's length.
  std::size_t Cursor() const { return cursor_; }
  bool Changed() const { return changed_; }
  bool HasLiterals() const { return hasLiterals_; }
  // The text and, behind it, the literals and a placeholder for each free position.
  std::string Display() const;

  void MoveLeft();
  void MoveRight();
  void MoveToStart() { MoveTo(0); }
  void MoveToEnd() { MoveTo(text_.size()); }
  void MoveToPreviousWord();
  void MoveToNextWord() { MoveTo(NextWord()); }

  void Delete() { EraseUpTo(cursor_ + 1); }
  void DeleteWord() { EraseUpTo(NextWord()); }
  void Backspace();
  void Clear();

  // Whether the character may start the line anew: the position at the cursor, or in a full line the first, takes it.
  bool AcceptsTypeOver(char typed) const;
  // Does nothing with a character that the position refuses.
  void Type(char typed, bool inserting);

 private:
  void MoveTo(std::size_t position);
  std::size_t NextWord() const;
  void EraseUpTo(std::size_t end);

  std::string text_;
  std::string picture_;
  bool hasLiterals_;
  std::size_t cursor_ = 0;
  bool changed_ = false;
};

}  // namespace gorvan
