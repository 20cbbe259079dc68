#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/file.h"

namespace gorvan::internet {

// What the writing of one mail does to the client's files. Unless it is kept it is undone, so that the client never
// finds half a mail, or one that is missing from its list.
class ClientChanges {
 public:
  ClientChanges() = default;
  ClientChanges(const ClientChanges&) = delete;
  ClientChanges& operator=(const ClientChanges&) = delete;
  ~ClientChanges();

  // These two make a new file. A name that is taken fails, and that file is left alone.
  Result<File> Create(const Path& path);
  IoResult CreateWith(const Path& path, std::string_view bytes);
  // Opens a file, made when missing, in order to add to its end and update its header.
  Result<File> Extend(const Path& path);

  void Keep() { changes_.clear(); }

 private:
  struct Change {
    Path Location;
    // Nothing for a file that was created.
    std::optional<std::int64_t> OldSize;
    std::string OldHeader;
  };

  static void Undo(const Change& change);

  std::vector<Change> changes_;
};

}  // namespace gorvan::internet
