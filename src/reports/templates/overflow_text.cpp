/*
 * Cuts and pads values to columns and keeps the remainder, one text at a time. FirstLineOf stores
 * a long text whole; Fit or ShowWhole then takes off the part that was shown, and NextContinuation
 * goes on from there in the same column until the text or the limit runs out. Fit can also start
 * an overflow from a value that FirstLineOf did not store.
 */
#include "reports/templates/overflow_text.h"

#include <algorithm>

#include "reports/templates/template_file.h"
#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

// Among the first `count` characters.
std::size_t LastBlankAtOrBefore(std::string_view text, std::size_t count) { return text.substr(0, count).rfind(' '); }

// How much of a text that is too long for the column is shown in it.
std::size_t CutLength(std::string_view text, const Column& column) {
  // Copy also accepts a blank just behind the column: at width 5, "a bcd efg" is cut to "a bcd",
  // where the other kinds cut it to "a".
  const std::size_t reach = column.Is == Column::Align::Copy ? column.Width + 1 : column.Width;
  const std::size_t blank = column.Rigid ? kNone : LastBlankAtOrBefore(text, reach);
  return blank == kNone ? column.Width : blank;
}

std::string Padded(std::string_view text, const Column& column) {
  // A continuation of a column of width 0 can be longer than the column; without min the unsigned
  // difference would wrap.
  const std::size_t spare = column.Width - std::min(text.size(), column.Width);
  std::size_t before = 0;
  switch (column.Is) {
    case Column::Align::Copy:
      return std::string(text);
    case Column::Align::Left:
      break;
    case Column::Align::Right:
      before = spare;
      break;
    case Column::Align::Centre:
      before = spare / 2;
      break;
  }
  return std::string(before, column.Fill).append(text).append(spare - before, column.Fill);
}

bool DropLeading(std::string& text, char c) {
  if (!text.starts_with(c)) return false;
  text.erase(0, 1);
  return true;
}

}  // namespace

void OverflowText::Clear() {
  text_.clear();
  whole_ = pending_ = false;
  count_ = 0;
}

std::string OverflowText::FirstLineOf(std::string_view text) {
  std::string_view line = text.substr(0, text.find('\r'));
  if (line.size() >= kValueLimit)
    line = line.substr(0, std::min(LastBlankAtOrBefore(line, kValueLimit), kValueLimit - 1));
  Clear();
  if (line.size() < text.size()) {
    text_ = WithPlainBlanks(text);
    whole_ = pending_ = true;
  }
  return std::string(line);
}

void OverflowText::ShowWhole(std::string_view value) {
  if (pending_ && HoldsWholeOf(value)) DropShown(value.size(), value);
}

std::string OverflowText::Fit(std::string_view value, const Column& column) {
  const std::size_t start = std::min(column.Skip, value.size());
  const std::string_view offered = value.substr(start);
  const bool cuts = offered.size() > column.Width;
  const std::size_t length = cuts ? CutLength(offered, column) : offered.size();

  // A value that fits while nothing is pending leaves the stored text alone, so a short column
  // does not wipe out the overflow of another.
  if (cuts || pending_) {
    count_ = 0;
    column_ = column;
    // When the value begins the kept text, the lines after it are kept too; otherwise only the
    // rest of this value is.
    if (HoldsWholeOf(value)) {
      DropShown(start + length, value);
    } else if (cuts) {
      text_ = value;
      DropShown(start + length, value);
    }
  }
  // A centred value keeps the blank at which it was cut.
  const bool keepsBlank = cuts && column.Is == Column::Align::Centre && length < column.Width;
  // Centred at width 6, "new files" is cut at 3; with its blank it takes 4, and the 2 to spare go
  // one to each side.
  return Padded(offered.substr(0, keepsBlank ? length + 1 : length), column);
}

std::string OverflowText::NextContinuation() {
  whole_ = false;
  text_.erase(0, column_.Skip);

  const std::size_t width = column_.Width == 0 ? kValueLimit : column_.Width;
  std::size_t length = std::min(text_.find('\r'), text_.size());
  std::size_t taken = length + 1;
  // The CR must fit as well.
  if (std::min(taken, text_.size()) > width) {
    const std::size_t blank = LastBlankAtOrBefore(text_, width);
    // At least one character is taken, or text_ would not shrink. At width 5, "abcdefg" gives
    // "abcd".
    length = blank != kNone ? blank : std::max<std::size_t>(width - 1, 1);
    taken = blank != kNone ? length + 1 : length;
  }
  std::string line = Padded(std::string_view(text_).substr(0, length), column_);
  text_.erase(0, taken);
  if (++count_ >= limit_ || text_.empty()) Clear();
  return line;
}

// The value may have passed through @UPPERCASE or its kin.
bool OverflowText::HoldsWholeOf(std::string_view value) const { return whole_ && StartsWithNoCase(text_, value); }

// The text begins with the value, of which so many characters are done with.
void OverflowText::DropShown(std::size_t count, std::string_view value) {
  text_.erase(0, count);
  if (DropLeading(text_, ' ')) ++count;
  // Once all of the value is shown, the CR behind it goes too, or the next continuation would be
  // an empty line.
  if (count >= value.size()) DropLeading(text_, '\r');
  whole_ = false;
}

}  // namespace gorvan::apl
