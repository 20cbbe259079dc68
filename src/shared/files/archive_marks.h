#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "shared/files/directory.h"

namespace gorvan {

// Stands in for the DOS archive attribute, by which the hatch manager and PickUpFile know new files. A file counts as
// handled while HANDLED.GVN in the system directory lists its path with its present size and time.
class ArchiveMarks {
 public:
  explicit ArchiveMarks(std::string_view systemDir);

  // True for a file that was never cleared or has changed since. Throws IoError when the list exists but cannot be
  // read, since every file would then pass for new.
  bool HasArchiveAttr(const DirEntry& file);
  // Records the file as it is now. Nothing is recorded for a file that is gone.
  IoResult ClearFileAttr(const Path& file);

 private:
  struct Stamp {
    std::int64_t Size = 0;
    FileTime Time = 0;
    bool operator==(const Stamp&) const = default;
  };

  static std::string Line(const std::string& key, const Stamp& stamp);
  void Load();

  std::string listName_;
  std::map<std::string, Stamp> marks_;
  bool loaded_ = false;
  // The file differs from the list in memory (vanished files, a torn line), so it is rewritten and not added to.
  bool stale_ = false;
};

}  // namespace gorvan
