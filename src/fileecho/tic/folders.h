// The names in the directories that the TIC processing works in, so that each is listed once and not once for each
// file.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/files/directory.h"

namespace gorvan {

// Directories are given as they are on disk, ending in "/". Names are found in any case.
class Folders {
 public:
  // The regular file of that name, as it is now.
  std::optional<DirEntry> Find(const std::string& directory, std::string_view name);
  // The regular files that match a search mask, in name order.
  std::vector<DirEntry> Matching(const std::string& directory, std::string_view mask);

  // Where a file of that name goes: in the place of one whose name differs only in case, if there is one.
  Path PlaceFor(const std::string& directory, std::string_view name);

  // A failure leaves the file where it is.
  IoResult Erase(const Path& file);

  // After another program, or the mailer, may have added files.
  void Forget() { names_.clear(); }

 private:
  NameIndex& NamesIn(const std::string& directory);

  std::unordered_map<std::string, NameIndex> names_;
};

}  // namespace gorvan
