/*
 * Finds and replaces wildcard patterns in text. A pattern is first compiled into a list of
 * elements, each with the set of characters it takes; the search then walks text and elements
 * forward together. Replacing repeats the search on what is left of the text after each match.
 * That ends because a match takes at least one character.
 */
#include "shared/text/pattern.h"

#include <optional>
#include <vector>

namespace gorvan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

struct PatternMatch {
  std::size_t Start = 0;
  std::size_t Length = 0;
};

struct Element {
  enum class Kind { One, Any, Run, Star };

  Kind Is = Kind::One;
  // Everything by default, which is what "?" and "*" rely on; literals and sets give their own.
  CharSet Takes = ~CharSet();

  // Only a literal or a set ends a star, so a star before "?" or another star takes the rest of the text.
  bool EndsStarAt(char c) const { return (Is == Kind::One || Is == Kind::Run) && Takes.Has(c); }
};

// What stands between the brackets.
CharSet ParseSet(std::string_view body) {
  const bool negated = body.starts_with('^');
  if (negated) body.remove_prefix(1);

  constexpr std::size_t kToLast = 3;  // from the "a" of "a..z" to its "z"
  // Tested anew on each call, as `body` shrinks. A range needs four characters, so dots at the end
  // of the set are plain members.
  const auto beginsWithRange = [&body] { return body.size() > kToLast && body.substr(1).starts_with(".."); };
  CharSet set;
  for (; !body.empty(); body.remove_prefix(1)) {
    if (!beginsWithRange()) set.Include(body.front());
    // Leaves the "z" of "a..z" in front, where it could begin another range; the outer loop then
    // drops it. "a..z_" so gives the letters and "_".
    for (; beginsWithRange(); body.remove_prefix(kToLast)) set = set | CharSet::Range(body.front(), body[kToLast]);
  }
  return negated ? ~set : set;
}

Element TakeElement(std::string_view& pattern) {
  const char first = pattern.front();
  pattern.remove_prefix(1);
  if (first == '*') return {Element::Kind::Star};
  if (first == '?') return {Element::Kind::Any};
  if (first != '[') return {Element::Kind::One, CharSet{first}};

  const std::size_t close = pattern.find(']');
  // A bracket that is not closed counts as "?", and what follows it is read as ordinary pattern.
  if (close == npos) return {Element::Kind::Any};
  const CharSet set = ParseSet(pattern.substr(0, close));
  pattern.remove_prefix(close + 1);
  // A star right after the set belongs to it and is not an element of its own.
  if (!pattern.starts_with('*')) return {Element::Kind::One, set};
  pattern.remove_prefix(1);
  return {Element::Kind::Run, set};
}

class Pattern {
 public:
  explicit Pattern(std::string_view text) {
    while (!text.empty()) elements_.push_back(TakeElement(text));
  }

  // The first match.
  std::optional<PatternMatch> Find(std::string_view text) const {
    // With no elements, Attempt would succeed without taking anything, and PCharReplacePattern
    // would loop for ever.
    if (elements_.empty()) return std::nullopt;
    for (std::size_t at = 0; at < text.size(); ++at) {
      const std::size_t start = at;
      // Attempt moves `at`, and the loop then steps over the refused character. So "ab" is not
      // found in "aab": the second "a" ends the first attempt and is skipped.
      if (Attempt(text, at)) return PatternMatch{start, at - start};
    }
    return std::nullopt;
  }

 private:
  // Leaves `at` after the match, or at the character that was refused.
  bool Attempt(std::string_view text, std::size_t& at) const {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      const Element& element = elements_[i];
      // Each element must take one character, a star too. In "<>x" the star of "<*>" takes the ">"
      // and runs on to the end.
      if (at == text.size() || !element.Takes.Has(text[at])) return false;
      ++at;
      if (element.Is != Element::Kind::Run && element.Is != Element::Kind::Star) continue;
      while (at < text.size() && GoesOn(i, text[at])) ++at;
      // The elements still left are not required: "[0..9]*x" matches all of "12".
      if (at == text.size()) break;
    }
    return true;
  }

  // Whether an open run or star takes one more character.
  bool GoesOn(std::size_t index, char c) const {
    if (elements_[index].Is == Element::Kind::Run) return elements_[index].Takes.Has(c);
    // A star looks only at the element right after it; as the last one it takes the rest of the
    // text.
    return index + 1 == elements_.size() || !elements_[index + 1].EndsStarAt(c);
  }

  std::vector<Element> elements_;
};

}  // namespace

std::string PCharDeletePattern(std::string_view text, std::string_view pattern) {
  return PCharReplacePattern(text, pattern, {});
}

std::string PCharReplacePattern(std::string_view text, std::string_view pattern, std::string_view replacement,
                                std::size_t limit) {
  const Pattern compiled(pattern);
  std::string result;
  while (const auto match = compiled.Find(text)) {
    result += text.substr(0, match->Start);
    text.remove_prefix(match->Start + match->Length);
    // The match is already gone from `text`, so the sum is the length with this replacement in it.
    // With limit 5, replacing "X" by "YYY" in "abcX" would give 6, so the result is "abc".
    if (result.size() + replacement.size() + text.size() <= limit) result += replacement;
  }
  result += text;
  return result;
}

}  // namespace gorvan
