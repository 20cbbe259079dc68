// Listing, making and clearing directories.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "shared/fields.h"
#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/time/clock.h"

namespace gorvan {

// The DOS attributes, as far as this platform has a likeness of them. Every entry has Archive; ArchiveMarks stands in
// for clearing it.
enum class FileAttribute : std::uint8_t {
  ReadOnly = 1,  // its owner may not write it
  Hidden = 2,    // its name begins with one dot
  System = 4,    // a socket, device, pipe or dangling link
  Directory = 16,
  Archive = 32,
};

// Size, time and attributes of a symbolic link are those of what it points to.
struct DirEntry {
  std::string Name;
  Path Location;
  std::int64_t Size = 0;
  FileTime Time = 0;
  OptionBits<FileAttribute> Attributes;
  bool IsLink = false;

  bool IsDirectory() const { return Attributes.Has(FileAttribute::Directory); }
  bool IsRegularFile() const { return !IsDirectory() && !Attributes.Has(FileAttribute::System); }
};

// The entry of that name, when there is one.
std::optional<DirEntry> FindEntry(const Path& path);

// Which entries a search reports. "." and ".." never are.
enum class Entries {
  Files,     // regular files that are not hidden
  AllFiles,  // hidden ones too
  Directories,
  Everything,
};

// The match of a directory search: any case, any length, "*" for any run and "?" for any one character. A mask that
// ends in ".*" also matches names without a dot.
bool MatchSearchMask(std::string_view mask, std::string_view name);

// The matching entries, sorted by name ignoring case. It is a snapshot, so the directory may be changed while it is
// walked. An empty directory name is the current directory.
Result<std::vector<DirEntry>> ListDirectory(const Path& directory, std::string_view mask = "*",
                                            Entries kinds = Entries::Files);

// ListDirectory for a path whose last component is the mask. A directory that cannot be listed has no files.
std::vector<DirEntry> FindFiles(std::string_view pathMask, Entries kinds = Entries::Files);

// The names of all entries, unsorted: much cheaper than ListDirectory.
Result<std::vector<std::string>> ListNames(const Path& directory);

// Every entry below a directory, each subdirectory before what it holds, with Name the path relative to the directory.
// Links are reported but never followed.
Result<std::vector<DirEntry>> ListTree(const Path& directory);

// The names of one directory, listed once, for a pass that looks up many names ignoring case or probes for free ones.
// It knows only of the changes it is told about.
class NameIndex {
 public:
  // A directory that cannot be listed has no names.
  explicit NameIndex(const Path& directory);

  // The name as it is on disk. Of names that differ only in case, the exact one is preferred.
  std::optional<std::string> Find(std::string_view name) const;
  // The names that match a search mask, in the order of ListDirectory.
  std::vector<std::string> Matching(std::string_view mask) const;
  void Add(std::string name);
  void Remove(std::string_view name);

 private:
  std::unordered_multimap<std::string, std::string> spellings_;
};

// True for an empty name, which is the current directory.
bool DirExists(const Path& directory);

// Makes a directory with its missing parents. True when it exists afterwards; false for an empty name, and else with
// errno saying why.
[[nodiscard]] bool MakeDirPath(const Path& directory);

// MakeDirPath for a directory whose parent must be there, with the reason when it cannot be made.
IoResult EnsureDirectory(const Path& directory);

// Makes one new directory that only its owner can enter. An existing name is a failure that IsNameTaken.
IoResult MakePrivateDirectory(const Path& directory);

// Removes an empty directory.
IoResult RemoveDirectory(const Path& directory);

// Removes a directory with all it holds, links as links. True when it is gone.
bool RemoveDirTree(const Path& directory);

struct DiskSpace {
  std::int64_t Free = 0;   // for this user; never negative
  std::int64_t Total = 0;  // 0 when the file system does not say
};

// The bytes of the file system that holds the directory; nothing when there is no such directory.
std::optional<DiskSpace> DiskFreeIn(const Path& directory);

}  // namespace gorvan
