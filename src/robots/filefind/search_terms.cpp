/*
 * Turns a subject into chains of search terms. The whole text is normalised first, then a loop
 * takes words and phrases off its front until nothing is left; refused terms are taken off too,
 * which lets the loop end. Blanks in double quotes travel as kQuotedBlank so that a word is not
 * split there, and turn back into blanks once it has been taken off.
 */
#include "robots/filefind/search_terms.h"

#include <algorithm>
#include <optional>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kMaxTermText = 80;

// Takes the text up to the next blank, and that blank, off the front.
std::string TakeWord(std::string& text) {
  const std::size_t blank = text.find(' ');
  std::string word = text.substr(0, blank);
  text.erase(0, blank == std::string::npos ? text.size() : blank + 1);
  return word;
}

std::string WithBlanks(std::string_view text) { return ReplaceChar(text, kQuotedBlank, ' '); }

// Three characters are enough here, one fewer than kMinTermLength: "/ZIP" leaves "ZIP" and passes,
// "/ZI" is refused.
std::optional<FileFindTerm> DescriptionTerm(std::string text) {
  if (text.size() < kMinTermLength - 1) return std::nullopt;
  return FileFindTerm{std::move(text), TermKind::Description};
}

std::optional<FileFindTerm> NameTerm(std::string word, bool ignoreExtension) {
  if (const std::size_t dot = word.find('.'); dot == std::string::npos) {
    word += ".*";
  } else if (ignoreExtension) {
    word.erase(dot, 4);
    word += ".*";
  }
  // Checked after ".*" is added, so the added dot counts as a plain character: "ABC" passes as
  // "ABC.*" with four, "AB" is refused with three.
  if (!IsValidNameTerm(word)) return std::nullopt;
  return FileFindTerm{std::move(word), TermKind::FileName};
}

// Takes one term off the front of the text; nothing when it is refused.
std::optional<FileFindTerm> TakeTerm(std::string& text, bool ignoreExtension) {
  if (text.front() == '"') {
    text.erase(0, 1);
    const std::size_t close = text.find('"');
    std::string phrase = WithBlanks(text.substr(0, close));
    // An empty phrase would be found in every description.
    const bool isEmpty = Trimmed(phrase).empty();
    std::optional<FileFindTerm> term = DescriptionTerm(std::string(text));
    // Comes before the refusal below, or the caller would read the words of a refused phrase as
    // terms of their own. An unclosed phrase uses up the rest of the text.
    text.erase(0, close == std::string::npos ? text.size() : close + 1);
    if (!term || isEmpty) return std::nullopt;
    term->Text = std::move(phrase);
    return term;
  }
  std::string word = WithBlanks(TakeWord(text));
  // A quoted part after the slash is still one word here: /"disk tool" gives DISK TOOL.
  if (word.front() == '/') return DescriptionTerm(RemoveChar(RemoveChar(word.substr(1), '"'), '\''));
  return NameTerm(std::move(word), ignoreExtension);
}

}  // namespace

std::string NormalizeSearchText(std::string_view text) {
  std::string normal = UpperStr(text);
  for (std::size_t i = 0; i < normal.size(); ++i) {
    char& c = normal[i];
    if (c == '"') {
      // Skips to the closing quote, so punctuation in the phrase is kept. A phrase in single
      // quotes is not skipped: 'a,b' becomes "A B".
      for (++i; i < normal.size() && normal[i] != '"'; ++i) {
        if (normal[i] == ' ') normal[i] = kQuotedBlank;
      }
    } else if (c == ',' || c == ';' || c == ':') {
      c = ' ';
    } else if (c == '\\') {
      c = '/';
    } else if (c == '\'') {
      c = '"';
    }
  }
  return Trimmed(normal);
}

bool IsValidNameTerm(std::string_view word) {
  const auto questions = std::count(word.begin(), word.end(), '?');
  const auto stars = std::count(word.begin(), word.end(), '*');
  const auto plain = static_cast<std::ptrdiff_t>(word.size()) - questions - stars;
  const std::size_t firstStar = word.find('*');
  return plain >= static_cast<std::ptrdiff_t>(kMinTermLength) && questions <= 4 &&
         firstStar >= kMinTermLength - 1;  // npos, for no star, passes too
}

void ParseFileFindRequest(FileFindReqObj& request, bool ignoreExtension) {
  request.Chains.clear();
  std::string text = NormalizeSearchText(request.Subject);
  bool pendingAnd = false;
  while (!text.empty()) {
    const std::string_view word = std::string_view(text).substr(0, text.find(' '));
    if (word == "AND" || word == "%AND") {
      // An AND before the first accepted term is dropped. A later one waits past refused terms:
      // "TOOLS AND AB FILES" gives one chain of TOOLS.* and FILES.*.
      pendingAnd = !request.Chains.empty();
      TakeWord(text);
    } else if (word == "OR" || word == "%OR") {
      TakeWord(text);
    } else if (std::optional<FileFindTerm> term = TakeTerm(text, ignoreExtension)) {
      term->Text.resize(std::min(term->Text.size(), kMaxTermText));
      if (pendingAnd) {
        request.Chains.back().push_back(std::move(*term));
        pendingAnd = false;
      } else if (request.Chains.size() < FileFindReqObj::kMaxChains) {
        request.Chains.push_back({std::move(*term)});
      }
    }
    text = Trimmed(text);
  }
}

}  // namespace gorvan
