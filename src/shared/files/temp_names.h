#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/files/file.h"
#include "shared/time/clock.h"

namespace gorvan {

// A file that is erased when its owner goes.
class TempFile {
 public:
  explicit TempFile(File file) : path_(file.Location()), file_(std::move(file)) {}
  TempFile(TempFile&& other) noexcept : path_(std::exchange(other.path_, {})), file_(std::move(other.file_)) {}
  TempFile& operator=(TempFile&&) = delete;
  ~TempFile();

  const Path& Location() const { return path_; }
  // Open from the start. It may be closed or moved away; the name is erased all the same.
  File& Contents() { return file_; }

 private:
  Path path_;
  File file_;
};

// A directory that is removed, with all it holds, when its owner goes.
class WorkDirectory {
 public:
  explicit WorkDirectory(std::string directory) : directory_(std::move(directory)) {}
  WorkDirectory(WorkDirectory&& other) noexcept : directory_(std::exchange(other.directory_, {})) {}
  WorkDirectory& operator=(WorkDirectory&&) = delete;
  ~WorkDirectory();

  // Absolute, ending in "/".
  const std::string& Location() const { return directory_; }

 private:
  std::string directory_;
};

// The run's temporary names: a counter that starts from the clock, and ".TMP". Names that exist are skipped.
// The directories are taken as they are on disk.
class TempNames {
 public:
  explicit TempNames(const Clock& clock);

  // Both can be read by their owner only.
  Result<TempFile> MakeTempFile(std::string_view directory);
  Result<WorkDirectory> MakeTempDir(std::string_view directory);

 private:
  Path Next(std::string_view directory);

  std::int64_t counter_;
};

}  // namespace gorvan
