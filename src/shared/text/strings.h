// Operations on text. Only the ASCII letters have a case; positions count from 0, and "not found" is npos.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/byte_set.h"

namespace gorvan {

// Characters and case

constexpr bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }
constexpr bool IsUpperChar(char c) { return c >= 'A' && c <= 'Z'; }
constexpr bool IsLowerChar(char c) { return c >= 'a' && c <= 'z'; }
constexpr bool IsLetterChar(char c) { return IsUpperChar(c) || IsLowerChar(c); }
constexpr char UpCase(char c) { return IsLowerChar(c) ? static_cast<char>(c - 'a' + 'A') : c; }
constexpr char LoCase(char c) { return IsUpperChar(c) ? static_cast<char>(c - 'A' + 'a') : c; }

[[nodiscard]] std::string UpperStr(std::string_view text);
[[nodiscard]] std::string LowerStr(std::string_view text);

// Comparing and searching

constexpr bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpCase(a[i]) != UpCase(b[i])) return false;
  }
  return true;
}
constexpr bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return EqualsNoCase(text.substr(0, prefix.size()), prefix);
}
constexpr bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && EqualsNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Negative, 0 or positive, by the upper-cased texts as unsigned bytes.
int CompareNoCase(std::string_view a, std::string_view b);

// That order for sorting and for maps, which can then be searched by a string_view.
struct LessNoCase {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return CompareNoCase(a, b) < 0; }
};

// In all of these an empty search text is never found.
std::size_t FindNoCase(std::string_view text, std::string_view find, std::size_t from = 0);
bool Contains(std::string_view text, std::string_view find);
bool ContainsNoCase(std::string_view text, std::string_view find);

inline bool Contains(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// Padding and trimming

// Exactly `width` characters: a longer text keeps its first ones.
[[nodiscard]] std::string PadLeft(std::string_view text, std::size_t width, char fill = ' ');
[[nodiscard]] std::string PadRight(std::string_view text, std::size_t width, char fill = ' ');
// At least `width` characters: a longer text stays whole.
[[nodiscard]] std::string PadLeftBlanks(std::string_view text, std::size_t width);
[[nodiscard]] std::string PadRightBlanks(std::string_view text, std::size_t width);
// Empty for a count of 0 or less.
[[nodiscard]] std::string Replicate(char c, std::ptrdiff_t count);

// The text ending in c. An empty text stays empty.
[[nodiscard]] std::string AddTrailingChar(std::string_view text, char c);

// Without the blanks and NULs at both ends. Tabs stay.
[[nodiscard]] std::string Trimmed(std::string_view text);
// The same as a view into the text, and for other characters.
[[nodiscard]] std::string_view TrimmedView(std::string_view text, const CharSet& padding = {' ', '\0'});
[[nodiscard]] std::string_view TrimmedLeftView(std::string_view text, const CharSet& padding = {' ', '\0'});
[[nodiscard]] std::string_view TrimmedRightView(std::string_view text, const CharSet& padding = {' ', '\0'});

// Character fields of other programs' records

// What precedes the first NUL, trimmed.
[[nodiscard]] std::string CutAtNulTrim(std::string_view text);
template <std::size_t N>
[[nodiscard]] std::string CutAtNulTrim(const Chars<N>& field) {
  return CutAtNulTrim(std::string_view(field.data(), N));
}
// Copies as much of the text as fits to the start of the field, and fills the rest.
void StrToFixedField(std::string_view text, std::span<char> field, char fill = '\0');
// The same, but the rest of the field stays as it is.
void StrToChars(std::span<char> field, std::string_view text);

// Cutting and splitting

// What precedes the first c; everything when there is none.
[[nodiscard]] std::string CutAtChar(std::string_view text, char c);
// Up to and including the nth c from the end; everything when there are fewer, and for n = 0.
[[nodiscard]] std::string UpToNthLastChar(std::string_view text, char c, std::size_t n);

// These take a piece off `rest` and return it. The delimiter is dropped; without one the piece is all of `rest`.
std::string_view SplitFirstWord(std::string_view& rest, char delimiter = ' ');
std::string SplitFirstWord(std::string& rest, char delimiter = ' ');

// The pieces between runs of separators, as views into the text. None is empty.
[[nodiscard]] std::vector<std::string_view> SplitWords(std::string_view text, const CharSet& separators = {' ', '\t'});

// The texts with a separator between them.
template <typename Texts>
[[nodiscard]] std::string Join(const Texts& texts, std::string_view separator) {
  std::string joined;
  std::string_view before;
  for (const auto& text : texts) {
    joined.append(before).append(std::string_view(text));
    before = separator;
  }
  return joined;
}

// Replacing

[[nodiscard]] std::string ReplaceChar(std::string_view text, char from, char to);
[[nodiscard]] std::string ReplaceCharsInSet(std::string_view text, const CharSet& set, char to);
[[nodiscard]] std::string RemoveChar(std::string_view text, char c);

// With OfMatch the kth letter of the matched text sets the case of the replacement's kth character: "%Ddd%" turns
// "SUN" into "Sun".
enum class ReplacementCase { AsGiven, OfMatch };

// Replaces every occurrence. A replacement is not searched again.
[[nodiscard]] std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement,
                                            ReplacementCase replacementCase = ReplacementCase::AsGiven);

}  // namespace gorvan
