/*
 * Builds the lines of a list entry from a record and reads them back. The package kind and the
 * setup fix the prefix, mark, indent, gap and width once, and both directions go by them. Format
 * writes the name, any columns and the description cut into pieces; IsContinuation and Split find
 * where entries and names end, and Parse joins the pieces again. What Format writes and what the
 * reading half expects must change together.
 */
#include "filebase/text/list_layout.h"

#include <algorithm>
#include <array>

#include "filebase/list_dates.h"
#include "filebase/text/lines.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kNameColumns = 12;
constexpr char kSpitFireLineBreak = '\x02';

// The size and date that follow the name in some kinds of list.
struct Columns {
  BbsPackage Kind;
  std::size_t SizeWidth;
  std::string_view Gap;
  bool GroupedDigits = false;
};

constexpr std::array<Columns, 5> kColumns = {{
    {BbsPackage::PCBoard, 9, "  "},
    {BbsPackage::SpitFire, 9, "  ", true},
    {BbsPackage::TriBBS, 10, "  "},
    {BbsPackage::TriBBS10, 9, " "},
    {BbsPackage::FramedList, 9, "  "},
}};

const Columns* ColumnsOf(BbsPackage kind) {
  const auto row = std::find_if(kColumns.begin(), kColumns.end(), [&](const Columns& c) { return c.Kind == kind; });
  return row == kColumns.end() ? nullptr : &*row;
}

std::size_t DefaultWidth(BbsPackage kind) { return kind == BbsPackage::TriBBS ? 41 : 45; }

std::string_view TakeWord(std::string_view& rest) {
  const std::string_view word = SplitFirstWord(rest);
  rest = TrimmedLeftView(rest);
  return word;
}

std::optional<std::int64_t> ParseSize(std::string_view word) { return ParseInteger(RemoveChar(word, ',')); }

bool StartsWithSizeAndDate(std::string_view text) {
  const std::string_view size = TakeWord(text);
  return LooksLikeDateText(TakeWord(text)) && ParseSize(size);
}

// A line of the box in code page 437, with the given characters where the caption has its dividers.
std::string FrameLine(char left, char fill, char divider, char right) {
  // With dividers and edges this is 78 columns wide. Up to the description it takes
  // 1+12+1+7+1+10+1 = 33 characters, as do the name, size, date and gaps of an entry: 12+9+2+8+2.
  return Concat(left, Replicate(fill, 12), divider, Replicate(fill, 7), divider, Replicate(fill, 10), divider,
                Replicate(fill, 44), right, kDosLineEnd);
}

std::string FramedHeading() {
  constexpr char kBar = '\xB3';
  constexpr char kRule = '\xCD';
  return Concat(FrameLine('\xD5', kRule, kRule, '\xB8'), FrameLine(kBar, ' ', ' ', kBar),
                FrameLine('\xC6', kRule, '\xD1', '\xB5'), kBar, " File Name  ", kBar, "  Size ", kBar, "   Date   ",
                kBar, "    File Description                        ", kBar, kDosLineEnd,
                FrameLine('\xD4', kRule, '\xCF', '\xBE'));
}

}  // namespace

bool HasOwnListLayout(BbsPackage package) {
  return ColumnsOf(package) || package == BbsPackage::TBBS || package == BbsPackage::AtCodeList;
}

// Without a dot find gives npos, which fails the first test. "README.TXT" has its dot at 6 and 10
// - 6 - 1 = 3 characters after it; "A.TAR.GZ" has 6 and is refused.
bool IsFileName83(std::string_view word) {
  const std::size_t dot = word.find('.');
  return dot <= 8 && word.size() - dot - 1 <= 3;
}

// A mark of NUL, CR or LF becomes a blank; the last two would break the line. The length 3 is
// needed because the literal starts with NUL. A width of 0 means the default of the kind.
ListLayout::ListLayout(BbsPackage kind, const GORVANcfg& setup)
    : kind_(kind),
      firstPrefix_(setup.DescPrefix.empty() ? "" : Concat(setup.DescPrefix, ' ')),
      mark_(Contains(std::string_view("\0\r\n", 3), setup.ContinuationChar) ? ' ' : setup.ContinuationChar),
      indent_(setup.ContinuationIndent),
      gap_(setup.ContinuationGap),
      width_(setup.DescWidth != 0 ? setup.DescWidth : DefaultWidth(kind)),
      oneLine_(setup.BreakAtCR) {}

std::string ListLayout::Heading() const {
  if (kind_ == BbsPackage::FramedList) return FramedHeading();
  if (kind_ != BbsPackage::PCBoard) return "";
  return Concat("Filename       Size      Date    Description of File Contents", kDosLineEnd,
                "============ ========  ========  ============================================", kDosLineEnd);
}

std::string ListLayout::NameAndColumns(const filerecord& entry) const {
  if (kind_ == BbsPackage::AtCodeList) return entry.Name + ' ';
  const Columns* columns = ColumnsOf(kind_);
  if (!columns) return PadRightBlanks(entry.Name, kNameColumns) + ' ';

  std::string size =
      PadLeftBlanks(columns->GroupedDigits ? GroupThousands(entry.Size) : IntStr(entry.Size), columns->SizeWidth);
  // Split can part a touching name and size only at column 12, so a longer name needs a blank
  // before a size that fills its width.
  if (entry.Name.size() > kNameColumns && !size.starts_with(' ')) size = ' ' + size;
  return Concat(PadRightBlanks(entry.Name, kNameColumns), size, columns->Gap, DateText(entry.Date, '-'), columns->Gap);
}

std::string ListLayout::PieceSeparator() const {
  if (kind_ == BbsPackage::AtCodeList) return "@n";
  if (oneLine_) return " ";
  // Indent, mark, ">" and gap come in the order in which ContinuationText takes them off. Indent
  // 31, mark "|" and gap 1 give 31 blanks, "|" and a blank.
  return Concat(kDosLineEnd, Replicate(' ', indent_), mark_, kind_ == BbsPackage::TBBS ? ">" : "",
                Replicate(' ', gap_));
}

std::string ListLayout::Format(const filerecord& entry, std::string_view downloadPath) const {
  // A TBBS line holds the name twice, first behind the path and then alone; Split drops the first
  // word.
  std::string lines = kind_ == BbsPackage::TBBS ? Concat(downloadPath, entry.Name, ' ') : "";
  std::string_view rest = entry.LongDesc;
  lines += Concat(NameAndColumns(entry), firstPrefix_, CutWrappedLine(rest, width_));
  while (!rest.empty()) lines += Concat(PieceSeparator(), CutWrappedLine(rest, width_));
  return lines += kDosLineEnd;
}

bool ListLayout::IsContinuation(std::string_view line) const {
  if (line.size() <= indent_) return false;
  const std::size_t firstText = line.find_first_not_of(' ');
  // A line of blanks alone, longer than the indent, counts as a continuation here, as npos passes
  // both tests.
  if (mark_ == ' ') return firstText > 0 && firstText >= indent_;
  return firstText == indent_ && line[indent_] == mark_;
}

std::string_view ListLayout::ContinuationText(std::string_view line) const {
  const auto skip = [&line](char c) {
    if (!line.starts_with(c)) return false;
    line.remove_prefix(1);
    return true;
  };
  line.remove_prefix(indent_);
  skip(mark_);
  if (kind_ == BbsPackage::TBBS && !skip('>')) skip(' ');
  // The blanks that Format puts after the mark are no part of the text. PCBoard's own lists have one.
  const std::size_t gap = kind_ == BbsPackage::PCBoard ? std::max<std::size_t>(gap_, 1) : gap_;
  // Deeper indentation belongs to the text: with a gap of 1, three blanks leave two. For a line of
  // blanks find_first_not_of gives npos, and the line's size is the bound.
  line.remove_prefix(std::min({gap, line.size(), line.find_first_not_of(' ')}));
  return line;
}

ListLayout::EntryLine ListLayout::Split(std::string_view line) const {
  if (line.starts_with(' ')) return {};
  if (kind_ == BbsPackage::TBBS && Contains(line, ' ')) TakeWord(line);
  std::string_view rest = line;
  const std::string_view word = TakeWord(rest);
  // A name and a size that both fill their columns touch.
  if (word.size() > kNameColumns && ColumnsOf(kind_) && StartsWithSizeAndDate(line.substr(kNameColumns))) {
    // In "LONGNAME.ZIP123456789  03-05-24" the first word has 21 characters, and the cut after 12
    // leaves a size and a date.
    return {line.substr(0, kNameColumns), line.substr(kNameColumns)};
  }
  return {word, rest};
}

std::optional<filerecord> ListLayout::Parse(std::string_view lines) const {
  auto [name, rest] = Split(TakeStoredLine(lines));
  filerecord entry{.Name = UpperStr(name)};
  if (ColumnsOf(kind_) || StartsWithSizeAndDate(rest)) {
    const auto size = ParseSize(TakeWord(rest));
    const auto date = ParseDateText(TakeWord(rest));
    // A day that does not exist comes as 0, not as nothing, and the entry is kept.
    if (!size || !date) return std::nullopt;
    entry.Size = *size;
    entry.Date = *date;
  }
  entry.LongDesc = TrimmedView(rest).substr(0, kDescriptionLimit);
  while (!lines.empty() && entry.LongDesc.size() < kDescriptionLimit) {
    // One character below the limit, the CR fills it and the substr adds nothing, so the limit is
    // never passed.
    entry.LongDesc += '\r';
    entry.LongDesc += ContinuationText(TakeStoredLine(lines)).substr(0, kDescriptionLimit - entry.LongDesc.size());
  }
  if (kind_ == BbsPackage::SpitFire) entry.LongDesc = ReplaceChar(entry.LongDesc, kSpitFireLineBreak, '\r');
  return entry;
}

}  // namespace gorvan
