#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

// The lines of the template editor, its cursor, and the part of them that its window shows. Lines and columns count
// from 0. The cursor may stand past the end of its line, and is always inside the window. A line in which text is
// inserted or deleted loses its trailing blanks; all other lines stay as they are.
class EditedText {
 public:
  static constexpr int kLongestLine = 255;

  // There is always at least one line.
  EditedText(std::vector<std::string> lines, int windowColumns, int windowRows);

  const std::vector<std::string>& Lines() const { return lines_; }
  bool Modified() const { return modified_; }
  int Line() const { return line_; }
  int Column() const { return column_; }
  // The first line and the first column in the window.
  int Top() const { return top_; }
  int Left() const { return left_; }
  // The window has another number of rows; the cursor stays in it, on the same line.
  void SetWindowRows(int rows) {
    windowRows_ = std::max(rows, 1);
    GoToLine(line_);
  }

  void MoveLeft();
  void MoveRight();
  void MoveUp() { GoToLine(line_ - 1); }
  void MoveDown() { GoToLine(line_ + 1); }
  void MoveHome() { GoToColumn(0); }
  void MoveEnd();
  void MoveWordLeft();
  void MoveWordRight();
  void PageUp();
  void PageDown();
  void MoveToFirstLine();
  void MoveToLastLine();
  void MoveToWindowTop() { GoToLine(top_); }
  void MoveToWindowBottom() { GoToLine(top_ + windowRows_ - 1); }

  enum class Typing { Insert, Overwrite };
  // The cursor moves on by `advance`. What passes the longest line is cut off, and a full line takes no insertion.
  void Put(std::string_view text, int advance, Typing typing);
  // Put for one character. In the last column, the last word moves to a new line.
  void Type(char character, Typing typing);
  void Tab(Typing typing);
  void SplitLine();
  void InsertEmptyLine();
  void DeleteLine();
  // After the current line; the last of them becomes current.
  void InsertLines(const std::vector<std::string>& lines);

  // At the start or the end of a line these join two lines. They are false when the result would be too long.
  [[nodiscard]] bool DeleteLeft();
  [[nodiscard]] bool DeleteRight();
  [[nodiscard]] bool DeleteWordLeft();
  [[nodiscard]] bool DeleteWordRight();

 private:
  const std::string& Text() const { return lines_[line_]; }
  int LastLine() const { return static_cast<int>(lines_.size()) - 1; }
  // The column after the last character that is no blank.
  int TextEnd() const;
  // With blanks up to the cursor.
  std::string PaddedText() const;
  bool IsWordAt(int column) const;
  // The first column in that direction at which `inWord` no longer holds.
  int SkipLeft(int column, bool inWord) const;
  int SkipRight(int column, bool inWord) const;

  void GoToLine(int line);
  // Scrolls no further than it must.
  void GoToColumn(int column);
  // A column outside the window comes to stand in `windowColumn`, unless the start of the line can be shown with it.
  void JumpToColumn(int column, int windowColumn);

  void SetText(std::string_view text);
  void Erase(int from, int to);
  bool JoinWithPrevious();
  bool JoinWithNext(bool dropLeadingBlanks);

  std::vector<std::string> lines_;
  int windowColumns_;
  int windowRows_;
  int line_ = 0;
  int column_ = 0;
  int top_ = 0;
  int left_ = 0;
  bool modified_ = false;
};

}  // namespace gorvan
