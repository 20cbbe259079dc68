#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gorvan::test {

// The screen of a UTF-8 terminal that knows the few ANSI sequences our programs send. Columns and rows count from 1.
class AnsiScreen {
 public:
  AnsiScreen(int columns, int rows) : columns_(columns), rows_(rows, std::vector<Cell>(columns)) {}

  // The bytes may end in the middle of a sequence. What is not UTF-8 shows as U+FFFD.
  void Feed(std::string_view bytes);
  // As a terminal window does when it is resized: what still fits stays where it was.
  void Resize(int columns, int rows);

  // Without its trailing blanks.
  std::string Row(int row) const;
  // All rows, each ended by a line feed.
  std::string Text() const;
  // The parameters of the colour sequence that a cell was written under, as "0;37;40".
  const std::string& StyleAt(int column, int row) const { return rows_[row - 1][column - 1].Style; }
  int CursorColumn() const { return column_; }
  int CursorRow() const { return row_; }
  bool CursorIsVisible() const { return cursorVisible_; }
  // No colour is set, lines wrap, and the cursor is visible in the terminal's own shape.
  bool ModesAreUsual() const { return style_ == "0" && wraps_ && cursorVisible_ && shape_ == "0 "; }

 private:
  struct Cell {
    std::string Glyph = " ";
    std::string Style = "0";
  };

  static constexpr std::string_view kReplacement = "\uFFFD";
  static constexpr std::size_t kNotUtf8 = -1;

  // Gives the number of bytes used, 0 when more are needed.
  std::size_t Interpret(std::string_view bytes);
  // Of the character that the bytes begin with: 0 when more are needed.
  static std::size_t Utf8Length(std::string_view bytes);
  void Control(const std::string& parameters, char command);
  void Put(std::string_view glyph);
  void LineFeed();

  int columns_;
  std::vector<std::vector<Cell>> rows_;
  std::string unread_;
  int column_ = 1;
  int row_ = 1;
  std::string style_ = "0";
  std::string shape_ = "0 ";
  bool cursorVisible_ = true;
  bool wraps_ = true;
};

}  // namespace gorvan::test
