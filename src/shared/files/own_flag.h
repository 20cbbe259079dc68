// The flag files by which this system keeps other programs away from something, made so that one which a run left
// behind can be told from one that is in use and from another program's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shared/files/file.h"

namespace gorvan {

// A flag of ours. Its one line is the id of the process that made it, this system's name and the host's, as
// "4711 GORVAN hub\n": a mailer that reads a process id from a flag finds ours. The process holds a lock on the flag
// for as long as the flag stands, and the text appears whole with the name, so a run that dies, or whose erase fails
// to its end, leaves a flag whose maker is plainly gone. Its times are those of its making.
class OwnFlag {
 public:
  // Holds nothing.
  OwnFlag() = default;

  struct LeftBehind {
    std::int64_t Maker = 0;
    IoResult Erased;
  };
  // Erases a flag that is plainly ours and whose maker is gone: nobody holds its lock, and its process no longer runs
  // or is this one. Nothing for any other, which is left as it is.
  static std::optional<LeftBehind> EraseLeftBehind(const Path& flag);

  const Path& Location() const { return path_; }
  // The flag stands under its name still, and not another file that somebody has put there since.
  bool IsAtItsName() const;
  // Erases the flag while it is ours, and gives false when another file stands under its name, which is left alone. A
  // flag that somebody else has erased is gone all the same.
  Result<bool> Erase() const;

 private:
  friend class FlagMaker;
  OwnFlag(Path path, File file, FileIdentity identity)
      : path_(std::move(path)), file_(std::move(file)), identity_(identity) {}

  Path path_;
  // Unless the flag is a name of its maker's original, whose lock it shares.
  File file_;
  FileIdentity identity_;
};

// Makes the flags of one run. In each directory the run keeps a locked file of its own that holds the flags' line, and
// each flag is a further name of it: a flag costs one link, and appears whole. A name shares the times of its file, so
// an original stands for one flag at a time and is given the time of now before it gets the next: a mailer that clears
// flags older than some minutes sees each as young as it is. A second flag in the directory while the first stands
// gets a second original. Where names cannot be linked, a flag is written under a side name, its name with the last
// character made "$", and then given its name. The originals go with this object, which the flags must not outlive;
// one that an ended run left is cleared away with the next run's first flag in its directory. An original is hidden
// from listings, and named for its process: ".GVN4711.$$$", then ".GVN4711-1.$$$" and on to "-99" for the next in the
// directory, of this maker or another of that process.
class FlagMaker {
 public:
  FlagMaker();
  FlagMaker(const FlagMaker&) = delete;
  FlagMaker& operator=(const FlagMaker&) = delete;
  ~FlagMaker();

  // Never over an existing file: that failure IsNameTaken.
  Result<OwnFlag> Make(const Path& flag);

  struct NotErased {
    Path Original;
    IoResult Error;
  };
  // Erases the originals, and says which would not go. Later flags have none.
  std::vector<NotErased> EraseOriginals();

 private:
  struct Original {
    std::string Directory;
    Path Name;
    File Locked;
    FileIdentity Identity;
    bool Linkable = true;
  };
  // One that stands for no flag now.
  Original* FreeOriginalFor(const std::string& directory);
  Result<OwnFlag> MakeWritten(const Path& flag) const;

  // A child of the run's makes flags of its own, and leaves the originals of its parent alone.
  std::int64_t process_;
  std::string text_;
  std::vector<Original> originals_;
  // The locks of originals that are gone, which the flags made of them still share.
  std::vector<File> retired_;
};

}  // namespace gorvan
