// The flag files by which this system keeps other programs away from something, made so that one which a run left
// behind can be told from one that is in use and from another program's.
#pragma once

#include <cstdint>
#include <optional>

#include "shared/files/file.h"

namespace gorvan {

// A flag of ours. Its one line is the id of the process that made it, this system's name and the host's, as
// "4711 GORVAN hub\n": a mailer that reads a process id from a flag finds ours. The process holds a lock on the flag
// for as long as the flag stands, and the text appears whole with the name, so a run that dies, or whose erase fails
// to its end, leaves a flag whose maker is plainly gone.
class OwnFlag {
 public:
  // Holds nothing.
  OwnFlag() = default;

  // Never over an existing file: that failure IsNameTaken. The text is prepared under the flag's name with its last
  // character made "$", and that name is cleared away when a run that is gone has left it.
  static Result<OwnFlag> Make(const Path& flag);

  struct LeftBehind {
    std::int64_t Maker = 0;
    IoResult Erased;
  };
  // Erases a flag that is plainly ours and whose maker is gone: nobody holds its lock, and its process no longer runs
  // or is this one. Nothing for any other, which is left as it is.
  static std::optional<LeftBehind> EraseLeftBehind(const Path& flag);

  const Path& Location() const { return path_; }
  // A flag that somebody else has erased is gone all the same. The lock goes with this object, after the name.
  IoResult Erase() const;

 private:
  OwnFlag(Path path, File file) : path_(std::move(path)), file_(std::move(file)) {}

  Path path_;
  File file_;
};

}  // namespace gorvan
