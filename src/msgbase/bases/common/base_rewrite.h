#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>

#include "msgbase/bases/common/base_file.h"
#include "msgbase/bases/common/base_result.h"
#include "shared/files/replacement.h"

namespace gorvan {

// The frame of a pack: new files are written beside those of a base, which stays open and locked, and take their places
// only when all are complete and on the disk. After a failure the base is untouched.
//
// All old files leave their names before the first new one gets its own. A crash in between therefore leaves a base
// that does not open, with its data under the backup names, and never one made of old and new files.
class BaseRewrite {
 public:
  // Begins the file that will stand in for `file`. The old one gets the backup name, or is erased when there is none.
  // A failure is reported by Commit.
  TextWriter& Replace(BaseFile& file, std::optional<Path> backup = std::nullopt);
  // The same for a file that changes its name.
  TextWriter& ReplaceAs(BaseFile& file, const Path& name, std::optional<Path> backup);

  // Copies as much of these bytes as the file holds, and gives their number.
  std::int64_t Copy(const BaseFile& from, std::int64_t offset, std::int64_t count, TextWriter& to);

  // Afterwards the base is open and locked on the new files.
  BaseResult Commit(bool keepBackups);

 private:
  struct Swap {
    BaseFile& Live;
    Replacement Fresh;
    Path NewName;
    // Where the old contents are, and where they go meanwhile.
    Path Old;
    Path Aside;
    bool IsBackup = false;
    BaseFile Locked;
    bool MovedAside = false;
    bool InPlace = false;
  };

  BaseResult Finish();
  bool ExchangeNames();
  void RestoreNames();

  std::list<Swap> swaps_;
  // Takes what is written to a file that could not be begun.
  TextWriter nowhere_{File()};
  bool failed_ = false;
};

}  // namespace gorvan
