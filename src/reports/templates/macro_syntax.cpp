/*
 * Splits template text by its punctuation alone, without knowing which names exist. FindMacro and
 * MacroLength mark out a macro, ParseFunctionCall then parts its name from its arguments, and
 * Unquoted strips an argument. The views that come back point into the text passed in, which must
 * outlive them.
 */
#include "reports/templates/macro_syntax.h"

#include <algorithm>

#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

constexpr std::size_t kMaxArguments = 5;
constexpr std::size_t kArgumentLimit = 80;

// The position after the quote that closes the one at `open`, or the end of the text.
std::size_t AfterQuoted(std::string_view text, std::size_t open) {
  // The text must not be empty. A missing quote gives npos, which min turns into the last
  // position, so the result is then the size.
  return std::min(text.find('"', open + 1), text.size() - 1) + 1;
}

// The same for a parenthesis.
std::size_t AfterParenthesised(std::string_view text, std::size_t open) {
  int depth = 0;
  for (std::size_t at = open; at < text.size();) {
    const char c = text[at];
    // Quoted text is jumped over, so a parenthesis in it does not count.
    at = c == '"' ? AfterQuoted(text, at) : at + 1;
    if (c == '(') ++depth;
    if (c == ')' && --depth == 0) return at;
  }
  return text.size();
}

// For a list that holds a comma.
std::size_t FirstArgumentLength(std::string_view list) {
  const std::size_t comma = list.find(',');
  // The commas in a nested call belong to that call: for "@JUST(a,L,5),b" the length is 12.
  if (list.starts_with('@') && list.find('(') < comma) return AfterParenthesised(list, list.find('('));
  return list.starts_with('"') ? AfterQuoted(list, 0) : comma;
}

Arguments SplitArguments(std::string_view list) {
  Arguments arguments;
  // Once four arguments are split off, what is left becomes the fifth, commas included.
  while (Contains(list, ',') && arguments.size() + 1 < kMaxArguments) {
    const std::size_t length = FirstArgumentLength(list);
    if (length == list.size()) break;
    arguments.push_back(list.substr(0, std::min(length, kArgumentLimit)));
    list.remove_prefix(length);
    if (list.starts_with(',')) list.remove_prefix(1);
  }
  arguments.push_back(list.substr(0, kArgumentLimit));
  return arguments;
}

}  // namespace

std::size_t FindMacro(std::string_view text) {
  // An "@@" is passed over as a pair, so in "@@@A" the macro is at 2.
  std::size_t at = text.find('@');
  while (at != std::string_view::npos && text.substr(at).starts_with("@@")) at = text.find('@', at + 2);
  return at;
}

std::size_t MacroLength(std::string_view text) {
  std::size_t end = 1;
  while (end < text.size() && (IsLetterChar(text[end]) || IsDigitChar(text[end]))) ++end;
  return end < kNameLimit && text.substr(end).starts_with('(') ? AfterParenthesised(text, end) : end;
}

std::optional<FunctionCall> ParseFunctionCall(std::string_view body) {
  const std::size_t open = body.find('(');
  if (open == std::string_view::npos || !body.ends_with(')')) return std::nullopt;
  body.remove_suffix(1);
  return FunctionCall{body.substr(0, open), SplitArguments(body.substr(open + 1))};
}

std::optional<std::string_view> Unquoted(std::string_view argument, char quote) {
  if (argument.size() < 2 || argument.front() != quote || argument.back() != quote) return std::nullopt;
  return argument.substr(1, argument.size() - 2);
}

}  // namespace gorvan::apl
