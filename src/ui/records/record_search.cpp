/*
 * Asks for a value of one key segment and finds the index entry that comes closest to it.
 * AskSearchValue sets up the key line and leaves the choice of editor to AskValue, which goes by
 * the segment's kind. The answer comes back as raw bytes in the order a key holds them, so
 * FindBestMatch can score it against that segment of each entry. JumpToLetter asks nothing and
 * goes by a single letter.
 */
#include "ui/records/record_search.h"

#include <algorithm>
#include <utility>

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "ui/editors/field_editors.h"

namespace gorvan {
namespace {

// 0 for a kind that is not a number.
std::int64_t HighestSought(SortType kind) {
  if (kind == SortType::Int) return UINT8_MAX;
  if (kind == SortType::Wrd) return UINT16_MAX;
  return kind == SortType::Long ? 0xFFFFFFF : 0;
}

std::optional<std::string> AskString(DialogKit& kit, const EditPlace& place, std::size_t length,
                                     std::string_view typed) {
  const int longest = std::min(static_cast<int>(length), kLayoutSize.Columns - place.Column);
  const auto edited = EditPicture(kit, typed, place, {longest});
  if (edited.LastKey == Key::Esc || edited.Value.empty()) return std::nullopt;
  // The length goes in front as one byte, as in a stored string: "abc" becomes four bytes, the
  // first of them 3.
  return static_cast<char>(edited.Value.size()) + edited.Value;
}

// A number on its own is a zone.
std::optional<std::string> AskAddress(DialogKit& kit, const EditPlace& place, std::string_view typed) {
  const auto edited = EditPicture(kit, typed, place, {AOBJ::kWidth, Replicate('M', AOBJ::kWidth)});
  const netaddress address = ParseAddress(Contains(edited.Value, ':') ? edited.Value : edited.Value + ':');
  if (edited.LastKey == Key::Esc || address.Zone == 0) return std::nullopt;
  return std::string(BytesOf(address));
}

std::optional<std::string> AskNumber(DialogKit& kit, EditPlace place, std::int64_t highest, std::uint16_t digit) {
  place.TypeOver = digit == 0;
  const auto edited = EditLongInt(kit, digit, place, 0, highest);
  if (edited.LastKey == Key::Esc) return std::nullopt;
  // Eight bytes, low ones first, whatever the segment's length: 300 gives 2C 01 and six zeros.
  // EqualBytes stops at the shorter side, so a two-byte segment is compared with 2C 01 alone.
  return std::string(BytesOf(Le<std::int64_t>(edited.Value)));
}

std::optional<std::string> AskValue(DialogKit& kit, const KeySegment& segment, std::string_view typed) {
  const std::string prompt = Concat("Enter ", segment.Name, " to search for: ");
  kit.ShowKeyLine(prompt);
  const EditPlace place{VisibleLength(prompt) + 1, kit.ScreenRows(), {Key::Enter}, typed.empty()};
  const std::uint16_t digit = ParseNumber<std::uint16_t>(typed).value_or(0);
  const SortType kind = segment.Value.Kind;
  if (kind == SortType::Str) return AskString(kit, place, segment.Value.Length, typed);
  if (kind == SortType::Aka) return AskAddress(kit, place, typed);
  if (HighestSought(kind) > 0) return AskNumber(kit, place, HighestSought(kind), digit);
  return std::nullopt;
}

// Of the best stretch of the text that begins as the sought one does. An early stretch weighs more, and the two ending
// together count as one more character.
int StringScore(std::string_view entry, std::string_view value) {
  constexpr int kFirstWeight = 255;
  // The zero at the end of both texts is what rewards ending together. Seeking BC, the entry ABC
  // scores 254 + 253 + 252 = 759, while BCD scores 255 + 254 = 509. A string has at most 255
  // characters, so no weight falls below 0.
  const std::string text = UpperStr(KeyFieldText(entry, SortType::Str)) + '\0';
  const std::string sought = UpperStr(KeyFieldText(value, SortType::Str)) + '\0';
  int best = 0;
  for (std::size_t start = 0; start < text.size(); ++start) {
    int score = 0;
    for (std::size_t at = start; at < text.size() && at - start < sought.size() && text[at] == sought[at - start];
         ++at) {
      score += kFirstWeight - static_cast<int>(at);
    }
    best = std::max(best, score);
  }
  return best;
}

int EqualBytes(std::string_view entry, std::string_view value) {
  int count = 0;
  for (std::size_t at = 0; at < std::min(entry.size(), value.size()); ++at) count += entry[at] == value[at] ? 1 : 0;
  return count;
}

}  // namespace

bool StartsSearch(const KeySegment& segment, char typed) {
  const SortType kind = segment.Value.Kind;
  return kind == SortType::Str || (IsDigitChar(typed) && (kind == SortType::Aka || HighestSought(kind) > 0));
}

std::optional<std::string> AskSearchValue(DialogKit& kit, const KeySegment& segment, std::string_view typed) {
  // AskValue writes on row ScreenRows(), a real row of the screen; with a centring offset added it
  // would fall below the last one.
  const auto offsets = kit.SetScreenOffsets(kRealScreen);
  const bool announced = std::exchange(kit.AnnounceFields, false);
  std::optional<std::string> value = AskValue(kit, segment, typed);
  kit.AnnounceFields = announced;
  return value;
}

std::size_t FindBestMatch(const RecordPair& pair, const KeySegment& segment, std::string_view value,
                          std::size_t current) {
  const auto scoreOf = segment.Value.Kind == SortType::Str ? StringScore : EqualBytes;
  std::size_t best = 0;
  int bestScore = 0;
  for (std::size_t position = 0; position < pair.Count(); ++position) {
    const int score = scoreOf(segment.InKey(pair.ReadIndexEntry(position).Key), value);
    // Say entries 2, 5 and 9 share the best score. From 5, entry 2 wins first and 9 then replaces
    // it; from 9, nothing lies further on and 2 stays, so the search goes round.
    const bool stepsOn = score == bestScore && score > 0 && position > current && best <= current;
    if (score > bestScore || stepsOn) {
      best = position;
      bestScore = score;
    }
  }
  return best;
}

std::size_t JumpToLetter(const RecordPair& pair, const KeySegment& segment, char letter, std::size_t current) {
  // With four entries and current 2 the order is 3, 0, 1, 2, so the current one is tried last. No
  // entries means no pass, which also keeps the modulo from dividing by zero.
  for (std::size_t ahead = 1; ahead <= pair.Count() && segment.Value.Kind == SortType::Str; ++ahead) {
    const std::size_t position = (current + ahead) % pair.Count();
    const std::string text = KeyFieldText(segment.InKey(pair.ReadIndexEntry(position).Key), SortType::Str);
    if (StartsWithNoCase(text, {&letter, 1})) return position;
  }
  return current;
}

}  // namespace gorvan
