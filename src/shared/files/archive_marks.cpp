/*
 * Keeps a text list of handled files, one line each with size, time and path, and tells whether a
 * file still matches its mark. Load reads the list into a map once, before the first answer.
 * ClearFileAttr updates the map and then either appends one line or rewrites the list. A later
 * line for a path overrides an earlier one, which is why appending is enough.
 */
#include "shared/files/archive_marks.h"

#include <sstream>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// A line feed in a name would end its line of the list.
std::string KeyOf(const Path& file) {
  std::string key = AbsolutePath(file.Text());
  std::replace(key.begin(), key.end(), '\n', '\r');
  return key;
}

// A carriage return in a key may stand for a line feed or for itself, so both spellings must be
// absent.
bool HasVanished(const std::string& key) {
  std::string path = key;
  std::replace(path.begin(), path.end(), '\r', '\n');
  const Path file = Path::Exact(path);
  // A missing directory may only be an unmounted disk.
  return !NameExists(file) && !NameExists(Path::Exact(key)) && DirExists(Path::Exact(file.Directory()));
}

}  // namespace

ArchiveMarks::ArchiveMarks(std::string_view systemDir) : listName_(JoinPath(systemDir, "HANDLED.GVN")) {}

std::string ArchiveMarks::Line(const std::string& key, const Stamp& stamp) {
  return Concat(stamp.Size, ' ', stamp.Time, ' ', key, '\n');
}

void ArchiveMarks::Load() {
  if (loaded_) return;
  listName_ = ResolveFileCase(listName_);
  Result<std::string> text = ReadWholeFile(Path::Exact(listName_));
  // A list that does not exist reads as empty. On any other error the dereference throws before
  // loaded_ is set, so the next call tries again.
  std::istringstream lines(text.Error().IsMissing() ? "" : *text);
  std::size_t count = 0;
  for (std::string line; std::getline(lines, line); ++count) {
    std::istringstream fields(line);
    Stamp stamp;
    std::string key;
    // getline reaches the end of the text only on a line without its line feed, which is one whose
    // writing was cut short.
    const bool whole = !lines.eof() && fields >> stamp.Size >> stamp.Time >> std::ws && std::getline(fields, key);
    if (whole && !HasVanished(key)) marks_[key] = stamp;
  }
  // Five lines, of which two name the same path and one a vanished file, leave three marks, so the
  // next write replaces the list.
  stale_ = count != marks_.size();
  loaded_ = true;
}

bool ArchiveMarks::HasArchiveAttr(const DirEntry& file) {
  Load();
  const auto mark = marks_.find(KeyOf(file.Location));
  return mark == marks_.end() || mark->second != Stamp{file.Size, file.Time};
}

IoResult ArchiveMarks::ClearFileAttr(const Path& file) {
  const std::optional<DirEntry> entry = FindEntry(file);
  if (!entry || !HasArchiveAttr(*entry)) return {};
  const auto mark = marks_.insert_or_assign(KeyOf(file), Stamp{entry->Size, entry->Time}).first;

  IoResult stored;
  if (stale_) {
    std::string text;
    for (const auto& [key, stamp] : marks_) text += Line(key, stamp);
    stored = ReplaceFile(Path::Exact(listName_), text, Durability::Synced);
  } else {
    stored = AppendToFile(Path::Exact(listName_), Line(mark->first, mark->second));
  }
  // A failed write may have left part of a line behind, so the next one rewrites everything.
  stale_ = !stored;
  return stored;
}

}  // namespace gorvan
