/*
 * Splits text into lines at CR, LF or their pairs, and inserts new lines that end as the text's
 * first line does.
 */
#include "filebase/text/lines.h"

#include <algorithm>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// What lies between the first line and the remaining text is the line end: for "AB\r\nC" that is 5
// - 1 - 2 = 2 characters from offset 2.
std::string_view FirstLineEnd(std::string_view text) {
  std::string_view rest = text;
  const std::size_t length = TakeStoredLine(rest).size();
  return length == text.size() ? kDosLineEnd : text.substr(length, text.size() - rest.size() - length);
}

}  // namespace

std::string_view WithoutEndOfFileMark(std::string_view text) { return TrimmedRightView(text, {kDosEndOfFile}); }

std::string_view TakeStoredLine(std::string_view& rest) {
  const std::string_view line = rest.substr(0, std::find_if(rest.begin(), rest.end(), IsLineEnd) - rest.begin());
  rest.remove_prefix(line.size());
  // Two equal characters are two line ends, so "\n\n" keeps its empty line.
  const bool pair = rest.starts_with("\r\n") || rest.starts_with("\n\r");
  rest.remove_prefix(std::min<std::size_t>(rest.size(), pair ? 2 : 1));
  return line;
}

std::string WithLinesInserted(std::string_view text, std::size_t offset, const std::vector<std::string>& lines) {
  const std::string_view lineEnd = FirstLineEnd(text);
  // For npos this takes all but the end-of-file mark, which then comes back with rest after the
  // new lines.
  std::string result(WithoutEndOfFileMark(text).substr(0, offset));
  const std::string_view rest = text.substr(result.size());
  if (!result.empty() && !IsLineEnd(result.back())) result += lineEnd;
  for (const std::string& line : lines) result.append(line).append(lineEnd);
  return result += rest;
}

}  // namespace gorvan
