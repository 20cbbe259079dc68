/*
 * Prepares descriptions for storing in a list, and cleans those that come out of one. On the way
 * in, the echo's tag is added first and the characters are filtered after that, so the tag passes
 * the same filter. On the way out, general marks go first, then the codes of the BBS package, then
 * the setup's own patterns, which therefore see text that is already cleaned.
 */
#include "filebase/description.h"

#include <algorithm>

#include "filebase/text/lines.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/pattern.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kAreaTagStart = "(AREA:";

std::string WithAreaTag(std::string text, std::string_view echoTag, AreaTagStyleType style) {
  if (style == AreaTagStyleType::None) return text;
  const std::string tag = Concat(kAreaTagStart, echoTag, ')');
  if (style == AreaTagStyleType::InFront) PCharInsert(text, tag + ' ', 0);
  if (style == AreaTagStyleType::AtEnd) PCharAppend(text, ' ' + tag);
  if (style == AreaTagStyleType::LineInFront) PCharInsert(text, tag + '\r', 0);
  if (style == AreaTagStyleType::LineAtEnd) PCharAppend(text, '\r' + tag);
  return text;
}

// The marks of files that cost no download time, or no bytes.
std::string_view WithoutFreeFileFlags(std::string_view text) {
  // The two-letter flags come first, as "/T" would otherwise cut "/TB" down to "B".
  for (std::string_view flag : {"/TB", "/BT", "/T", "/B"}) {
    while (StartsWithNoCase(text, flag)) text.remove_prefix(flag.size());
  }
  return text;
}

// A download counter such as "[07] ".
std::string_view WithoutCounter(std::string_view text) {
  constexpr std::size_t kLastClosingPosition = 6;
  const std::size_t closing = text.find(']');
  // The bracket must be at position 1 to 6, with no '[' between the first character and it. In
  // "[07] Game" it is at 3, so four characters and the blank go and "Game" is left. Without a
  // bracket, find gives npos, which is past the limit.
  if (closing == 0 || closing > kLastClosingPosition || text.find('[', 1) < closing) return text;
  text.remove_prefix(closing + 1);
  if (text.starts_with(' ')) text.remove_prefix(1);
  return text;
}

std::string WithoutPatterns(std::string text, std::initializer_list<std::string_view> patterns) {
  for (std::string_view pattern : patterns) {
    // A pattern of the setup may be empty, and is then skipped.
    if (!pattern.empty()) text = PCharDeletePattern(text, pattern);
  }
  return text;
}

std::string WithoutAtCodes(std::string text) {
  text = PCharReplacePattern(PCharReplacePattern(text, "@n", "\r"), "@@", "@");
  text = WithoutPatterns(std::move(text), {"@ltruefile", "@adate", "@ssize", "@f"});
  for (std::string_view start : {"@r", "@w", "@p"}) text = PCharDeleteWords(text, start);
  return text;
}

std::string WithoutPackageCodes(std::string text, BbsPackage package) {
  switch (package) {
    case BbsPackage::PCBoard:
      // Colour codes go before macros: in "@X0FGame@X07" the macro pattern would otherwise match
      // from the first '@' to the second and take "Game" along.
      return WithoutPatterns(std::move(text), {"@X[0..9A..F][0..9A..F]", "@[A..Z]*@"});
    case BbsPackage::AtCodeList:
      return WithoutAtCodes(std::move(text));
    case BbsPackage::Renegade416:
    case BbsPackage::Renegade:
    case BbsPackage::RenegadeFamily:
      return WithoutPatterns(std::move(text), {"^[0..9]", "|[0..9][0..9]"});
    default:
      return text;
  }
}

}  // namespace

std::string DescriptionToStore(std::string_view description, std::string_view echoTag, AreaTagStyleType style) {
  std::string stored;
  char previous = 0;
  // The text is cut to the limit before the tag is added, so this cut cannot take off a tag at the
  // end.
  for (char c : WithAreaTag(std::string(description.substr(0, kDescriptionLimit)), echoTag, style)) {
    if (c != '\n') {
      stored += c == '\0' || c == kDosEndOfFile ? ' ' : c;
    } else if (previous != '\r') {
      stored += '\r';
    }
    // This is the character as read, not as stored. CR LF thus gives one CR, while CR LF LF gives
    // two and keeps the empty line.
    previous = c;
  }
  return stored;
}

std::string CleanDescription(std::string_view description, BbsPackage package, const GORVANcfg& setup) {
  // Blanks are trimmed first because flags are only recognised at the very start.
  std::string text(WithoutFreeFileFlags(TrimmedView(description, {' '})));
  const bool tagged = Contains(text, kAreaTagStart);
  if (tagged) text = PCharDeletePattern(text, "(AREA:*)");
  if (Contains(text, '\x03')) text = PCharDeletePattern(text, "\x03?");
  text = WithoutPackageCodes(std::string(WithoutCounter(text)), package);
  text = WithoutPatterns(std::move(text), {setup.DescRemove1, setup.DescRemove2, setup.DescRemove3});
  // A tag takes along the blank or line break that set it off.
  return tagged ? std::string(TrimmedView(text, {' ', '\r'})) : text;
}

std::string DescriptionAsRead(std::string_view stored, BbsPackage package, const GORVANcfg& setup) {
  static constexpr CharSet kProBoardColours = CharSet::Range('\x01', '\x09');
  // Without a NUL, find gives npos and the limit alone decides.
  std::string text = CleanDescription(stored.substr(0, std::min(stored.find('\0'), kDescriptionLimit)), package, setup);
  // Only characters 1 to 9 go, so the CR between lines, which is 13, stays.
  if (package == BbsPackage::ProBoard) std::erase_if(text, [](char c) { return kProBoardColours.Has(c); });
  return text;
}

}  // namespace gorvan
