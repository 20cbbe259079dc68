#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "shared/time/clock.h"

namespace gorvan::test {

// A fresh directory, removed with all it holds. Its operations do not use the file layer under test, take names just as
// they are written (relative to the directory, or absolute), are not subject to Faults, and throw when they fail.
class TempDir {
 public:
  // Below $TMPDIR, or /tmp.
  TempDir();
  explicit TempDir(std::string_view parent);
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  // Absolute, ending in "/".
  const std::string& Root() const { return root_; }
  std::string operator/(std::string_view name) const;

  // These three make missing directories and give the full path; that of a directory ends in "/".
  std::string Write(std::string_view name, std::string_view bytes) const;
  std::string WriteScript(std::string_view name, std::string_view shellText) const;
  std::string MakeDir(std::string_view name) const;

  std::string Read(std::string_view name) const;
  bool Exists(std::string_view name) const;
  void Remove(std::string_view name) const;
  void SetTime(std::string_view name, FileTime time) const;
  // The sorted names in a subdirectory; none when it is missing.
  std::vector<std::string> List(std::string_view name = {}) const;
  // List without the hidden names, as `ls` shows it: while a run makes busy flags, its original of them is there too.
  std::vector<std::string> ListShown(std::string_view name = {}) const;
  // Every file below it by its name here, with its contents, but for logs and what is below temp/. Where a file names
  // this directory, as flow files do, the name reads "/", so that two stations' files can be compared.
  std::map<std::string, std::string> Contents() const;

 private:
  std::string root_;
};

// Where a TempDir is in memory, for benchmarks and fuzz targets: /dev/shm where there is one, else the usual place.
std::string RamDisk();

}  // namespace gorvan::test
