/*
 * Holds the text of an editor as a list of lines, with a cursor and the part of the text that the
 * window shows. Lines and columns count from 0, and the cursor may stand beyond the end of its
 * line; blanks are filled in when something is put there. GoToLine and GoToColumn keep the cursor
 * in range and scroll just enough to show it, while JumpToColumn scrolls further to leave room.
 * There is at least one line at all times. The deleting methods return false only when two lines
 * are too long to be joined.
 */
#include "setup/templates/edited_text.h"

#include <algorithm>
#include <utility>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr int kTabWidth = 8;
constexpr int kLastColumn = EditedText::kLongestLine - 1;
// The columns that stay free on the right when End, or a move by words, has to scroll.
constexpr int kMarginAfterEnd = 4;
constexpr int kMarginAfterWord = 5;

int LengthOf(std::string_view text) { return static_cast<int>(text.size()); }

}  // namespace

// A window of at least one row and column keeps the lower bound of the clamps in GoToLine and
// GoToColumn from passing the upper one.
EditedText::EditedText(std::vector<std::string> lines, int windowColumns, int windowRows)
    : lines_(std::move(lines)), windowColumns_(std::max(windowColumns, 1)), windowRows_(std::max(windowRows, 1)) {
  if (lines_.empty()) lines_.emplace_back();
}

// Trailing blanks do not count: "ab" followed by two blanks ends at 2.
int EditedText::TextEnd() const { return LengthOf(TrimmedRightView(Text(), {' '})); }

// Makes the line reach the cursor, so that replace and erase at column_ do not start past its end.
std::string EditedText::PaddedText() const { return PadRightBlanks(Text(), column_); }

bool EditedText::IsWordAt(int column) const {
  return column < LengthOf(Text()) && (IsLetterChar(Text()[column]) || IsDigitChar(Text()[column]));
}

int EditedText::SkipLeft(int column, bool inWord) const {
  while (column > 0 && IsWordAt(column - 1) == inWord) --column;
  return column;
}

int EditedText::SkipRight(int column, bool inWord) const {
  const int end = TextEnd();
  while (column < end && IsWordAt(column) == inWord) ++column;
  return column;
}

void EditedText::GoToLine(int line) {
  line_ = std::clamp(line, 0, LastLine());
  top_ = std::max(std::clamp(top_, line_ - windowRows_ + 1, line_), 0);
}

void EditedText::GoToColumn(int column) {
  column_ = std::clamp(column, 0, kLongestLine);
  left_ = std::clamp(left_, column_ - windowColumns_ + 1, column_);
}

void EditedText::JumpToColumn(int column, int windowColumn) {
  // Scrolls only when the column is out of view. In a window of 80 columns, End at column 100 asks
  // for window column 75, so left_ becomes 25. In a very narrow window windowColumn can be
  // negative, and GoToColumn then brings left_ back into range.
  if (column < left_ || column >= left_ + windowColumns_) left_ = column < windowColumns_ ? 0 : column - windowColumn;
  GoToColumn(column);
}

void EditedText::MoveLeft() { GoToColumn(column_ - 1); }

void EditedText::MoveRight() {
  if (column_ < kLastColumn) GoToColumn(column_ + 1);
}

void EditedText::MoveEnd() { JumpToColumn(TextEnd(), windowColumns_ - 1 - kMarginAfterEnd); }

void EditedText::MoveWordLeft() {
  // Skips what is not a word, then the word itself: from the end of "one two" the cursor goes to
  // 4. At column 0 or on a blank line it goes to the end of the line above instead.
  if (column_ > 0 && TextEnd() > 0) return GoToColumn(SkipLeft(SkipLeft(column_, false), true));
  if (line_ == 0) return;
  MoveUp();
  left_ = 0;
  JumpToColumn(LengthOf(Text()), windowColumns_ - 1 - kMarginAfterWord);
}

void EditedText::MoveWordRight() {
  const int windowColumn = windowColumns_ - 1 - kMarginAfterWord;
  if (column_ < TextEnd()) return JumpToColumn(SkipRight(SkipRight(column_, true), false), windowColumn);
  if (line_ == LastLine()) return;
  MoveDown();
  left_ = 0;
  const int firstWord = SkipRight(0, false);
  // A line without a word character puts the cursor at its start.
  JumpToColumn(IsWordAt(firstWord) ? firstWord : 0, windowColumn);
}

void EditedText::PageUp() {
  const bool wholePage = top_ >= windowRows_;
  top_ = wholePage ? top_ - windowRows_ : 0;
  GoToLine(wholePage ? line_ - windowRows_ : 0);
}

void EditedText::PageDown() {
  const int step = std::min(windowRows_, LastLine() - line_);
  top_ += step;
  GoToLine(line_ + step);
}

void EditedText::MoveToFirstLine() {
  GoToLine(0);
  MoveHome();
}

void EditedText::MoveToLastLine() {
  // Starting from the top makes GoToLine scroll only until the last line is on the bottom row, so
  // the window is filled when there are enough lines.
  top_ = 0;
  GoToLine(LastLine());
  MoveHome();
}

void EditedText::SetText(std::string_view text) {
  // Trailing blanks are dropped, so a blank typed at the end moves only the cursor; the next
  // character brings it back through PaddedText.
  text = TrimmedRightView(text.substr(0, kLongestLine), {' '});
  if (text != Text()) modified_ = true;
  lines_[line_] = std::string(text);
}

void EditedText::Put(std::string_view text, int advance, Typing typing) {
  // At or past the end of the line there is nothing to overwrite, so both ways of typing insert
  // there, and a full line refuses.
  const bool inserts = typing == Typing::Insert || column_ >= LengthOf(Text());
  if (inserts && LengthOf(Text()) >= kLongestLine) return;
  SetText(PaddedText().replace(column_, inserts ? 0 : text.size(), text));
  GoToColumn(column_ + advance);
}

void EditedText::Type(char character, Typing typing) {
  if (column_ < kLastColumn) return Put({&character, 1}, 1, typing);

  const int typedAt = column_;
  // Written past SetText, which would cut the character that no longer fits and trim the blank to
  // wrap at.
  lines_[line_] = PaddedText().replace(typedAt, typing == Typing::Insert ? 0 : 1, 1, character);
  const std::size_t blank = Text().rfind(' ', typedAt);
  // Wraps behind the last blank up to the typed character, or before that character when there is
  // none. With typedAt 99 and a blank at 94, the split is at 95, five characters move down and the
  // cursor lands on column 5.
  const int wrapAt = blank == std::string::npos ? typedAt : std::min(static_cast<int>(blank) + 1, kLongestLine);
  column_ = wrapAt;
  SplitLine();
  JumpToColumn(typedAt + 1 - wrapAt, windowColumns_ / 2);
}

void EditedText::Tab(Typing typing) {
  // From column 0 this gives 7 blanks, from 3 it gives 4 and from 7 it gives 8, so the stops are
  // columns 7, 15, 23 and so on.
  const int blanks = kTabWidth - (column_ + 1) % kTabWidth;
  Put(Replicate(' ', blanks), blanks, typing);
}

void EditedText::SplitLine() {
  // A cursor past the end splits at the end, which gives an empty line below.
  const int at = std::min(column_, LengthOf(Text()));
  lines_.insert(lines_.begin() + line_ + 1, Text().substr(at));
  lines_[line_].resize(at);
  modified_ = true;
  MoveDown();
  MoveHome();
}

void EditedText::InsertEmptyLine() {
  // A text of one empty line gets no second one. Otherwise the new line takes the cursor's place
  // and the old one moves down.
  if (LastLine() > 0 || !Text().empty()) lines_.emplace(lines_.begin() + line_);
  modified_ = true;
  MoveHome();
}

void EditedText::DeleteLine() {
  if (line_ == LastLine()) {
    // The last line is emptied and not removed, which keeps the list from becoming empty.
    SetText("");
  } else {
    lines_.erase(lines_.begin() + line_);
    modified_ = true;
  }
  MoveHome();
}

void EditedText::InsertLines(const std::vector<std::string>& lines) {
  lines_.insert(lines_.begin() + line_ + 1, lines.begin(), lines.end());
  // The cursor ends on the last inserted line, and top_ moves along so that it keeps its row in
  // the window.
  line_ += static_cast<int>(lines.size());
  top_ += static_cast<int>(lines.size());
  modified_ = true;
  MoveHome();
}

void EditedText::Erase(int from, int to) {
  // Removes the columns from `from` up to but not including `to`. Past the end of the text only
  // padding goes, which SetText trims, so just the cursor moves.
  SetText(PaddedText().erase(from, to - from));
  GoToColumn(from);
}

bool EditedText::DeleteLeft() {
  if (column_ == 0) return JoinWithPrevious();
  Erase(column_ - 1, column_);
  return true;
}

bool EditedText::DeleteRight() {
  if (column_ >= TextEnd()) return JoinWithNext(false);
  Erase(column_, column_ + 1);
  return true;
}

bool EditedText::DeleteWordLeft() {
  if (column_ == 0 || TextEnd() == 0) return JoinWithPrevious();
  // Takes the word and the gap before it: at the end of "one two" it erases 3 to 7 and leaves
  // "one".
  Erase(SkipLeft(SkipLeft(column_, true), false), column_);
  return true;
}

bool EditedText::DeleteWordRight() {
  if (column_ >= TextEnd()) return JoinWithNext(true);
  // On a word, everything up to the next blank goes, and the blanks too: "one, two" becomes "two".
  // Without a blank both searches give npos, and the minimum makes that the end of the line.
  const std::size_t afterBlanks = std::min(Text().find_first_not_of(' ', Text().find(' ', column_)), Text().size());
  Erase(column_, IsWordAt(column_) ? static_cast<int>(afterBlanks) : SkipRight(column_, false));
  return true;
}

bool EditedText::JoinWithPrevious() {
  if (line_ == 0) return true;
  // The previous line's trailing blanks count here, so the joined text and the cursor come after
  // them.
  const int meeting = LengthOf(lines_[line_ - 1]);
  if (meeting + TextEnd() > kLongestLine) return false;

  lines_[line_ - 1] += Text().substr(0, TextEnd());
  lines_.erase(lines_.begin() + line_);
  modified_ = true;
  MoveUp();
  JumpToColumn(meeting, windowColumns_ / 2);
  return true;
}

bool EditedText::JoinWithNext(bool dropLeadingBlanks) {
  if (line_ == LastLine()) return true;
  const std::string_view next = lines_[line_ + 1];
  const std::string_view tail = dropLeadingBlanks ? TrimmedView(next, {' '}) : TrimmedRightView(next, {' '});
  // The tail is joined at the cursor and not at the end of the text, so the cursor's column counts
  // towards the length.
  if (column_ + LengthOf(tail) > kLongestLine) return false;

  // The tail is a view into the next line, so it has to be copied before that line is erased.
  SetText(PadRight(Text(), column_).append(tail));
  lines_.erase(lines_.begin() + line_ + 1);
  // Set here as well, because joining an empty line leaves the text as it was and SetText then
  // sees no change.
  modified_ = true;
  return true;
}

}  // namespace gorvan
