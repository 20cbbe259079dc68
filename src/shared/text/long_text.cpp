/*
 * Edits and wraps long texts whose lines are separated by CR. The functions that add text change
 * the caller's string within a limit, those that join or delete build a new one, and the wrapping
 * takes lines off a view that the caller passes again until it is empty.
 */
#include "shared/text/long_text.h"

#include <algorithm>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Takes a line off the front, and after it the separator that ended it.
std::string_view TakeLine(std::string_view& rest, std::size_t length, std::size_t separatorLength) {
  // The line is a view into the caller's text, so it is valid only as long as that text is.
  const std::string_view line = rest.substr(0, length);
  rest.remove_prefix(length + separatorLength);
  return line;
}

}  // namespace

bool PCharAppend(std::string& text, std::string_view piece, std::size_t limit) {
  return PCharInsert(text, piece, text.size(), limit);
}

bool PCharInsert(std::string& text, std::string_view piece, std::size_t position, std::size_t limit) {
  if (text.size() + piece.size() > limit) return false;
  // std::string::insert throws for a position past the end, hence the cap.
  text.insert(std::min(position, text.size()), piece);
  return true;
}

std::string PCharJoinLines(std::string_view text, const CharSet& breaks) {
  std::string joined;
  joined.reserve(text.size());
  bool afterBreak = false;
  for (char c : text) {
    if (breaks.Has(c) || (afterBreak && (c == ' ' || c == '\t'))) {
      while (joined.ends_with("  ")) joined.pop_back();
      // The blank is added only when the next word comes, so an LF can still cancel it. With CR
      // and LF as breaks, "one\rtwo" gives "one two" but "one\r\ntwo" gives "onetwo".
      afterBreak = c != '\n';
    } else if (c != '\r' || !joined.empty()) {
      if (afterBreak && !joined.empty() && !joined.ends_with(' ')) joined += ' ';
      joined += c;
      afterBreak = false;
    }
  }
  return joined;
}

std::string PCharDeleteWords(std::string_view text, std::string_view start) {
  // An empty `start` is found everywhere, and the loop would never end.
  if (start.empty()) return std::string(text);
  std::string kept;
  for (std::size_t at = text.find(start); at != npos; at = text.find(start)) {
    kept += text.substr(0, at);
    // The blank or CR itself stays: deleting "@X" from "see @X1 now" leaves two blanks between the
    // words.
    text.remove_prefix(std::min(text.find_first_of(" \r", at + start.size()), text.size()));
  }
  kept += text;
  return kept;
}

std::string_view CutWrappedLine(std::string_view& rest, std::size_t width) {
  width = std::min(std::max<std::size_t>(width, 1), rest.size());
  // Looks one character past the width, so that a CR right after a full line goes with it and does
  // not make an empty line.
  if (const std::size_t cr = rest.substr(0, width + 1).find('\r'); cr != npos) return TakeLine(rest, cr, 1);
  if (width == rest.size()) return TakeLine(rest, width, 0);
  if (const std::size_t blank = rest.substr(0, width).rfind(' '); blank != npos) return TakeLine(rest, blank, 1);
  // No blank to wrap at, so the word is cut. With width 6, "abcdef gh" gives "abcdef" and leaves
  // "gh".
  return TakeLine(rest, width, rest[width] == ' ' ? 1 : 0);
}

}  // namespace gorvan
