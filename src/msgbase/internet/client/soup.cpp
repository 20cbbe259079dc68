#include "msgbase/internet/client/soup.h"

#include <array>
#include <climits>

#include "shared/files/text_file.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::internet {
namespace {

// The message file of the first line in which the word first occurs no earlier than at `earliest`.
std::string MessageFileOf(const Path& list, std::string_view word, std::size_t earliest) {
  Result<TextReader> reader = ResetTextEx(list);
  if (!reader) return {};
  while (const auto read = reader->TextReadLine()) {
    const std::string line = ReplaceChar(*read, '\t', ' ');
    const std::size_t at = FindNoCase(line, word);
    if (at == std::string::npos || at < earliest) continue;
    // The packet comes from another system, so it may not point out of its folder.
    const std::string name = Concat(CutAtChar(line, ' '), ".MSG");
    return IsPlainFileName(name) ? name : "";
  }
  return {};
}

}  // namespace

std::string SoupEmailAreaFile(std::string_view folder) { return MessageFileOf(JoinPath(folder, "AREAS"), " EMAIL", 0); }

std::string SoupRepliesMailFile(std::string_view folder) {
  return MessageFileOf(JoinPath(folder, "REPLIES"), " MAIL", 1);
}

Result<std::uint32_t> SoupReadLength(const File& file, std::int64_t offset) {
  std::array<char, kSoupLengthSize> bytes{};
  if (const auto read = file.ReadSomeAt(offset, bytes); !read) return read.Error();
  std::uint32_t length = 0;
  for (const char byte : bytes) length = length << CHAR_BIT | static_cast<std::uint8_t>(byte);
  return length;
}

IoResult SoupWriteLength(File& file, std::int64_t offset, std::uint32_t length) {
  std::string bytes(kSoupLengthSize, '\0');
  for (auto byte = bytes.rbegin(); byte != bytes.rend(); ++byte, length >>= CHAR_BIT) *byte = static_cast<char>(length);
  return file.WriteAt(offset, bytes);
}

}  // namespace gorvan::internet
