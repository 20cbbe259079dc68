// The one way to give a file new contents: they are written beside it and take its place by one rename, so that after
// any failure, or a crash, the file is either all old or all new.
#pragma once

#include <string_view>

#include "shared/files/text_file.h"

namespace gorvan {

// Whether the new contents are on the disk before they take the name: yes for configuration files and packed bases.
enum class Durability { Cached, Synced };

class Replacement {
 public:
  // Makes the temporary file: the target's name with another extension, counted upwards while that is taken. The target
  // need not exist; when it does, the new file gets its permissions and, where allowed, its owner. A symbolic link
  // stays a link to the new contents.
  static Result<Replacement> Begin(const Path& target, Durability durability, std::string_view extension = ".$$$");

  Replacement(Replacement&& other) noexcept;
  Replacement& operator=(Replacement&&) = delete;
  // Erases the temporary file unless it was committed.
  ~Replacement();

  // Takes the new contents. Its failures are reported by Finish and Commit.
  TextWriter& Out() { return out_; }
  const Path& Temporary() const { return temporary_; }
  // The file that is replaced: for a symbolic link, the one it leads to.
  const Path& Target() const { return target_; }

  // Completes the temporary file without renaming it. Files that must change together are all finished before the
  // first is committed.
  IoResult Finish();
  // Finishes, then puts the new file in the target's place.
  IoResult Commit();
  // Commit for a target that is held open: `file` becomes the new file, with the lock of `mode` taken before it has
  // the name, so that no other program gets in between. After a failure `file` is as it was.
  IoResult ReplaceWithTemp(File& file, OpenMode mode);

 private:
  Replacement(Path target, File temporary, Durability durability);

  Path target_;
  Path temporary_;
  TextWriter out_;
  Durability durability_;
  std::optional<IoResult> finished_;
  bool ownsTemporary_ = true;
};

// Replaces or makes a file whose contents are at hand.
IoResult ReplaceFile(const Path& target, std::string_view bytes, Durability durability);

}  // namespace gorvan
