/*
 * Builds index keys out of record fields, compares them and turns their parts into text. BuildKey
 * joins the slices in segment order, and the comparisons cut them out again by KeyPosition, so
 * each position has to equal the total length of the segments before it. CompareIndexKeys goes
 * from segment to segment until CompareSegment finds a difference.
 */
#include "ui/records/sort_keys.h"

#include <algorithm>

#include "shared/address.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/editors/field_editors.h"

namespace gorvan {
namespace {

// substr stops at the end of the bytes, so a length byte of 200 in a slice of 10 gives the 9
// characters there are.
std::string_view StringIn(std::string_view value) {
  return value.empty() ? value : value.substr(1, static_cast<std::uint8_t>(value.front()));
}

int SignOf(int difference) { return std::clamp(difference, -1, 1); }

int CompareStrings(std::string_view a, std::string_view b) {
  // Both count as filled up with zeros.
  return SignOf(TrimmedRightView(StringIn(a), {'\0'}).compare(TrimmedRightView(StringIn(b), {'\0'})));
}

bool IsMadeOfWords(SortType kind) { return kind == SortType::Aka || kind == SortType::Wrd || kind == SortType::Long; }

}  // namespace

std::size_t KeyLength(const IndexArray& segments) {
  return segments.empty() ? 0 : segments.back().KeyPosition + segments.back().Value.Length;
}

std::string BuildKey(std::string_view record, const IndexArray& segments) {
  std::string key;
  for (const KeySegment& segment : segments) key += segment.Value.In(record);
  return key;
}

int CompareSegment(std::string_view a, std::string_view b, const KeySegment& segment) {
  const std::string_view first = segment.InKey(a);
  const std::string_view second = segment.InKey(b);
  if (segment.Value.Kind == SortType::Str) return CompareStrings(first, second);

  // Only the first range has an end here, so both keys must be whole.
  const auto difference = std::mismatch(first.begin(), first.end(), second.begin()).first;
  if (difference == first.end()) return 0;
  // In a word the low byte comes first, but the high byte decides when it differs too: 0x0102 and
  // 0x0201 differ first at 02 against 01, and then 01 against 02 gives -1.
  std::size_t at = segment.KeyPosition + static_cast<std::size_t>(difference - first.begin());
  // Words are taken to start at the even positions of the key, wherever the segment does.
  if (IsMadeOfWords(segment.Value.Kind) && at % 2 == 0 && at + 1 < a.size() && a[at + 1] != b[at + 1]) ++at;
  // As signed chars, bytes from 0x80 up would be negative and sort first.
  return SignOf(static_cast<std::uint8_t>(a[at]) - static_cast<std::uint8_t>(b[at]));
}

int CompareIndexKeys(std::string_view a, std::string_view b, const IndexArray& segments, std::size_t start) {
  if (start < 1 || start > segments.size()) return -1;
  for (std::size_t index = start - 1; index < segments.size(); ++index) {
    if (const int order = CompareSegment(a, b, segments[index]); order != 0) return order;
  }
  return 0;
}

std::string KeyFieldText(std::string_view value, SortType kind) {
  switch (kind) {
    case SortType::Str:
    case SortType::Path:
      return std::string(StringIn(value));
    case SortType::Int:
      return IntStr(RecordFrom<std::uint8_t>(value));
    case SortType::Aka:
      return AddressToStr(RecordFrom<netaddress>(value));
    case SortType::Bol:
      return std::string(YesNoText(RecordFrom<Boolean>(value)));
    case SortType::Wrd:
      return IntStr(RecordFrom<Le<std::uint16_t>>(value));
    case SortType::Long:
      return IntStr(RecordFrom<Le<std::int32_t>>(value));
    case SortType::Rel:
      return RealStr(RecordFrom<Le<double>>(value));
    default:
      return {};
  }
}

// An empty key counts as zero too.
bool IsZeroKey(std::string_view key) { return key.find_first_not_of('\0') == std::string_view::npos; }

}  // namespace gorvan
