/*
 * Plays a terminal for tests: Feed takes output bytes, Interpret splits them into sequences,
 * control characters and glyphs, and Control, LineFeed and Put change the cell grid and the
 * cursor. Bytes that do not yet form a whole unit wait in unread_ for the next Feed. Each cell
 * records the style in force when it was written.
 */
#include "support/ansi_screen.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdio>

namespace gorvan::test {

void AnsiScreen::Feed(std::string_view bytes) {
  unread_ += bytes;
  std::string_view rest = unread_;
  // Interpret gives 0 for an unfinished unit, which ends the loop and leaves it as the new
  // unread_.
  for (std::size_t used; !rest.empty() && (used = Interpret(rest)) > 0;) rest.remove_prefix(used);
  unread_.erase(0, unread_.size() - rest.size());
}

std::size_t AnsiScreen::Interpret(std::string_view bytes) {
  if (bytes[0] == '\x1B') {
    // The search starts after the escape and the byte that follows it. From "\x1B[0;37;40m" it
    // finds m, with "0;37;40" as parameters.
    const std::size_t last = bytes.find_first_not_of("0123456789;? ", 2);
    if (last == bytes.npos) return 0;
    Control(std::string(bytes.substr(2, last - 2)), bytes[last]);
    return last + 1;
  }
  if (bytes[0] == '\r') {
    column_ = 1;
    return 1;
  }
  if (bytes[0] == '\n') {
    LineFeed();
    return 1;
  }
  const std::size_t length = Utf8Length(bytes);
  if (length == 0) return 0;
  // One byte is used for each replacement sign, so reading resumes at the very next byte.
  if (length == kNotUtf8) {
    Put(kReplacement);
    return 1;
  }
  Put(bytes.substr(0, length));
  return length;
}

std::size_t AnsiScreen::Utf8Length(std::string_view bytes) {
  const auto lead = static_cast<std::uint8_t>(bytes[0]);
  // The leading one bits give the length: none for ASCII, three for 0xE2. Exactly one marks a
  // continuation byte, which cannot begin a character.
  const auto length = static_cast<std::size_t>(std::countl_one(lead));
  if (length == 0) return 1;
  if (length == 1 || length > 4) return kNotUtf8;
  for (std::size_t index = 1; index < length; ++index) {
    // Checked byte by byte, so a wrong byte is reported at once instead of waiting for more.
    if (index == bytes.size()) return 0;
    if ((static_cast<std::uint8_t>(bytes[index]) & 0xC0) != 0x80) return kNotUtf8;
  }
  return length;
}

void AnsiScreen::Resize(int columns, int rows) {
  // The old rows need the new width too, since rows_.resize gives it just to the rows it adds.
  for (std::vector<Cell>& cells : rows_) cells.resize(columns);
  rows_.resize(rows, std::vector<Cell>(columns));
  columns_ = columns;
  row_ = std::min(row_, rows);
  column_ = std::min(column_, columns);
}

void AnsiScreen::Control(const std::string& parameters, char command) {
  if (command == 'm') style_ = parameters;
  if (command == 'q') shape_ = parameters;
  if (parameters == "?25") cursorVisible_ = command == 'h';
  if (parameters == "?7") wraps_ = command == 'h';
  if (command == 'H' && std::sscanf(parameters.c_str(), "%d;%d", &row_, &column_) == 2) {
    row_ = std::clamp<int>(row_, 1, rows_.size());
    column_ = std::clamp(column_, 1, columns_);
  }
  // J clears the rest of the row as K does, then the rows below. When the cursor stands past the
  // last column, the range in this row is empty.
  if (command == 'J' || command == 'K') std::fill(rows_[row_ - 1].begin() + column_ - 1, rows_[row_ - 1].end(), Cell{});
  if (command == 'J') std::fill(rows_.begin() + row_, rows_.end(), std::vector<Cell>(columns_));
}

void AnsiScreen::Put(std::string_view glyph) {
  // After the last column is filled the cursor rests one past it, and the wrap waits for the next
  // glyph. A full bottom row thus does not scroll until more text comes.
  if (column_ > columns_) {
    column_ = wraps_ ? 1 : columns_;
    if (wraps_) LineFeed();
  }
  rows_[row_ - 1][column_++ - 1] = {std::string(glyph), style_};
}

void AnsiScreen::LineFeed() {
  if (row_ < std::ssize(rows_)) {
    ++row_;
  } else {
    rows_.erase(rows_.begin());
    rows_.emplace_back(columns_);
  }
}

std::string AnsiScreen::Row(int row) const {
  std::string text;
  for (const Cell& cell : rows_[row - 1]) text += cell.Glyph;
  // In a blank row the search gives npos, and adding 1 wraps to 0, so the text is empty.
  return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::string AnsiScreen::Text() const {
  std::string text;
  for (int row = 1; row <= std::ssize(rows_); ++row) text += Row(row) + '\n';
  return text;
}

}  // namespace gorvan::test
