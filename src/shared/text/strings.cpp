/*
 * Works on text passed in as views and keeps no state between calls. Many functions return a new
 * string, but the trimming views, SplitWords and the view form of SplitFirstWord point into the
 * caller's text, which must outlive them. Case-blind searches go through FindNoCase, and
 * ReplaceTextNoCase adds CopyCase to it. Several cuts hand the result of find straight to substr,
 * where npos means the whole text.
 */
#include "shared/text/strings.h"

#include <algorithm>

namespace gorvan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

template <typename Change>
std::string WithEachChar(std::string_view text, Change change) {
  std::string result(text);
  for (char& c : result) c = change(c);
  return result;
}

// For n of 1 or more.
std::size_t NthLastChar(std::string_view text, char c, std::size_t n) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == c && --n == 0) return i;
  }
  return npos;
}

// Gives the characters of a text, one by one, the case of the letters of a model.
void CopyCase(std::string_view model, std::span<char> text) {
  // A character of the model that is no letter uses up nothing of the text: the "%" of "%Ddd%" is
  // skipped, so "D" meets the "S" of "SUN". Once the model's letters run out, the rest of the text
  // keeps its case.
  auto next = text.begin();
  for (char c : model) {
    if (!IsLetterChar(c) || next == text.end()) continue;
    *next = IsLowerChar(c) ? LoCase(*next) : UpCase(*next);
    ++next;
  }
}

}  // namespace

std::string UpperStr(std::string_view text) {
  return WithEachChar(text, [](char c) { return UpCase(c); });
}

std::string LowerStr(std::string_view text) {
  return WithEachChar(text, [](char c) { return LoCase(c); });
}

int CompareNoCase(std::string_view a, std::string_view b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    // Unsigned, so that bytes above 127 sort after ASCII whether or not char is signed.
    const int difference = static_cast<unsigned char>(UpCase(a[i])) - static_cast<unsigned char>(UpCase(b[i]));
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

std::size_t FindNoCase(std::string_view text, std::string_view find, std::size_t from) {
  // The length check also keeps text.size() - find.size() below from wrapping around. A `from`
  // beyond the last possible match just skips the loop.
  if (find.empty() || find.size() > text.size()) return npos;
  const char first = UpCase(find.front());
  for (std::size_t i = from; i <= text.size() - find.size(); ++i) {
    if (UpCase(text[i]) == first && EqualsNoCase(text.substr(i, find.size()), find)) return i;
  }
  return npos;
}

bool Contains(std::string_view text, std::string_view find) { return !find.empty() && text.find(find) != npos; }

bool ContainsNoCase(std::string_view text, std::string_view find) { return FindNoCase(text, find) != npos; }

std::string PadLeft(std::string_view text, std::size_t width, char fill) {
  // Cut first, or the subtraction below would wrap around for a text longer than width: "abcde" in
  // 3 gives "abc".
  text = text.substr(0, width);
  return std::string(width - text.size(), fill).append(text);
}

std::string PadRight(std::string_view text, std::size_t width, char fill) {
  std::string padded(text.substr(0, width));
  padded.resize(width, fill);
  return padded;
}

std::string PadLeftBlanks(std::string_view text, std::size_t width) {
  return PadLeft(text, std::max(width, text.size()));
}

std::string PadRightBlanks(std::string_view text, std::size_t width) {
  return PadRight(text, std::max(width, text.size()));
}

// A negative count would turn into a huge unsigned length.
std::string Replicate(char c, std::ptrdiff_t count) { return count > 0 ? std::string(count, c) : std::string(); }

std::string AddTrailingChar(std::string_view text, char c) {
  std::string result(text);
  if (!text.empty() && !text.ends_with(c)) result += c;
  return result;
}

std::string Trimmed(std::string_view text) { return std::string(TrimmedView(text)); }

std::string_view TrimmedView(std::string_view text, const CharSet& padding) {
  return TrimmedRightView(TrimmedLeftView(text, padding), padding);
}

std::string_view TrimmedLeftView(std::string_view text, const CharSet& padding) {
  while (!text.empty() && padding.Has(text.front())) text.remove_prefix(1);
  return text;
}

std::string_view TrimmedRightView(std::string_view text, const CharSet& padding) {
  while (!text.empty() && padding.Has(text.back())) text.remove_suffix(1);
  return text;
}

// The cut comes first, so that blanks just before the NUL are at the end when Trimmed looks for
// them.
std::string CutAtNulTrim(std::string_view text) { return Trimmed(text.substr(0, text.find('\0'))); }

void StrToFixedField(std::string_view text, std::span<char> field, char fill) {
  StrToChars(field, PadRight(text, field.size(), fill));
}

void StrToChars(std::span<char> field, std::string_view text) {
  std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

std::string CutAtChar(std::string_view text, char c) { return std::string(text.substr(0, text.find(c))); }

std::string UpToNthLastChar(std::string_view text, char c, std::size_t n) {
  // n = 0 must not reach NthLastChar, whose countdown would wrap. With "a/b/c" and '/', n = 1
  // gives "a/b/" and n = 2 gives "a/".
  const std::size_t at = n == 0 ? npos : NthLastChar(text, c, n);
  return std::string(at == npos ? text : text.substr(0, at + 1));
}

std::string_view SplitFirstWord(std::string_view& rest, char delimiter) {
  const std::string_view word = rest.substr(0, rest.find(delimiter));
  // Without a delimiter word.size() + 1 is one more than rest holds, and remove_prefix must not go
  // past the end. A delimiter at the front gives an empty word and is still taken off.
  rest.remove_prefix(std::min(word.size() + 1, rest.size()));
  return word;
}

std::string SplitFirstWord(std::string& rest, char delimiter) {
  std::string word = CutAtChar(rest, delimiter);
  rest.erase(0, word.size() + 1);
  return word;
}

std::vector<std::string_view> SplitWords(std::string_view text, const CharSet& separators) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  // Runs one step past the end, which closes the last word as a separator would. At the second of
  // two separators in a row, i equals start and nothing is added.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && !separators.Has(text[i])) continue;
    if (i > start) words.push_back(text.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

std::string ReplaceChar(std::string_view text, char from, char to) {
  return WithEachChar(text, [from, to](char c) { return c == from ? to : c; });
}

std::string ReplaceCharsInSet(std::string_view text, const CharSet& set, char to) {
  return WithEachChar(text, [&set, to](char c) { return set.Has(c) ? to : c; });
}

std::string RemoveChar(std::string_view text, char c) {
  std::string result(text);
  std::erase(result, c);
  return result;
}

std::string ReplaceTextNoCase(std::string_view text, std::string_view find, std::string_view replacement,
                              ReplacementCase replacementCase) {
  std::string result;
  // text shrinks to the part not yet searched, so `at` counts from the start of that part. An
  // empty find ends the loop at once and leaves the text as it is.
  for (std::size_t at = FindNoCase(text, find); at != npos; at = FindNoCase(text, find)) {
    result.append(text.substr(0, at)).append(replacement);
    if (replacementCase == ReplacementCase::OfMatch) {
      CopyCase(text.substr(at, find.size()), std::span<char>(result.data(), result.size()).last(replacement.size()));
    }
    text.remove_prefix(at + find.size());
  }
  result.append(text);
  return result;
}

}  // namespace gorvan
