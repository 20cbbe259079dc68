/*
 * Finds the description file in an unpacked archive and turns it into one text with CR between
 * lines, or writes such a text back as wrapped lines. Reading drops end-of-text characters, breaks
 * wide lines and stops at the line limit, and trims the outer breaks last.
 */
#include "archive/file_id_diz.h"

#include "shared/files/directory.h"
#include "shared/files/replacement.h"
#include "shared/text/long_text.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr char kEndOfText = '\x1A';

// Tries the files of this directory before it descends into any subdirectory. Links are passed
// over, which keeps the search inside the tree. A file that does not open does not end the search.
std::optional<TextReader> OpenFileIdDiz(const Path& directory) {
  const std::vector<DirEntry> entries = ListDirectory(directory, "*", Entries::Everything).ValueOr({});
  for (const DirEntry& entry : entries) {
    if (entry.IsLink || !EqualsNoCase(entry.Name, kFileIdDiz)) continue;
    if (Result<TextReader> text = ResetTextEx(entry.Location)) return std::move(*text);
  }
  for (const DirEntry& entry : entries) {
    if (entry.IsLink || !entry.IsDirectory()) continue;
    if (std::optional<TextReader> text = OpenFileIdDiz(entry.Location)) return text;
  }
  return std::nullopt;
}

// The line must be longer than the width. At width 10, "HELLO WORLD AGAIN" breaks at the last
// blank among its first ten characters and gives "HELLO" and "WORLD AGAIN"; without a blank there,
// the CR goes in after the tenth.
void BreakLine(std::string& line, std::size_t width) {
  const std::size_t blank = line.substr(0, width).rfind(' ');
  if (blank == std::string::npos) {
    line.insert(width, 1, '\r');
  } else {
    line[blank] = '\r';
  }
}

std::string WithoutOuterBreaks(std::string_view description) {
  if (description.empty()) return {};
  // The first character is kept out of the trimming at the end, and substr(1) needs it to exist.
  const std::size_t length = 1 + TrimmedRightView(description.substr(1), {'\r', ' '}).size();
  return std::string(TrimmedLeftView(description.substr(0, length), {'\r'}));
}

}  // namespace

std::optional<std::string> ReadFileIdDiz(const WorkDirectory& work, std::size_t width, int maxLines) {
  std::optional<TextReader> text = OpenFileIdDiz(Path::Exact(work.Location()));
  if (!text) return std::nullopt;

  std::string description = RemoveChar(text->TextReadLine().value_or(""), kEndOfText);
  // The first line is already read, so a limit of 3 leaves room for two more.
  for (int count = 1; maxLines == 0 || count < maxLines; ++count) {
    const std::optional<std::string> read = text->TextReadLine();
    if (!read) break;
    std::string line(TrimmedRightView(RemoveChar(*read, kEndOfText)));
    if (line.size() > width) {
      BreakLine(line, width);
      ++count;
    }
    if (!PCharAppend(description, '\r' + line)) break;
  }
  return WithoutOuterBreaks(description);
}

IoResult WriteFileIdDiz(const WorkDirectory& work, std::string_view description, std::size_t width) {
  std::string lines;
  while (!description.empty()) lines.append(CutWrappedLine(description, width)) += '\n';
  return ReplaceFile(JoinPath(work.Location(), kFileIdDiz), lines, Durability::Cached);
}

}  // namespace gorvan
