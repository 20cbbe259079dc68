#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "msgbase/bases/common/base_file.h"
#include "shared/time/clock.h"

namespace gorvan {

// What became of a base that was to be made where it is missing.
enum class BaseMaking {
  Exists,   // every file of it is there
  Made,     // the missing files were made, empty, with the directory they go in
  Damaged,  // a file is missing beside one that holds something, and nothing was made
  Failed,   // a file or the directory could not be made
};

// What every message-base class is built on: files that are opened, locked and closed together.
//
// Locks do not hold within one process, and closing a base drops the locks of any other object on the same files. So
// no class keeps anything of its base in memory: every operation starts from what is on disk.
class BaseFiles {
 public:
  BaseFiles(const BaseFiles&) = delete;
  BaseFiles& operator=(const BaseFiles&) = delete;

  bool IsOpen() const { return !files_.empty(); }
  bool IsWritable() const { return IsOpen() && access_ == BaseAccess::ReadWrite; }

  // Whoever has changed the base calls this and checks it; the destructor cannot report.
  IoResult Close();

  // Why the last open failed, as "Unable to open <file>: <reason>"; empty when it did not.
  std::string OpenFailure() const;

 protected:
  struct Member {
    BaseFile& File;
    Path Name;
  };

  explicit BaseFiles(Clock& clock) : clock_(clock) {}
  ~BaseFiles() = default;

  // All of the files or none. A base that another program has locked is waited for a few seconds.
  bool Open(std::initializer_list<Member> members, BaseAccess access);

  // A base that holds nothing, every file of it missing or empty, is one that was never begun or one that a run was
  // cut off in making; either way its missing files can be made without any loss.
  static BaseMaking MakeMissing(std::initializer_list<Path> names);

  std::int64_t TotalSize() const;
  Clock& GetClock() const { return clock_; }

 private:
  IoResult TryOpen(std::initializer_list<Member> members);

  Clock& clock_;
  std::vector<BaseFile*> files_;
  BaseAccess access_ = BaseAccess::Read;
  Path unopened_;
  IoResult openError_;
};

}  // namespace gorvan
