// File names: taking them apart, and finding their spelling on a file system that tells upper from lower case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gorvan {

// The spelling of a path that exists on disk. "\" becomes "/"; each component is tried as written, in upper case, in
// lower case and then against its directory's entries ignoring case. From the first missing component on, the path
// stays as written. A path that exists just as it is written, "\" included, is never changed.
std::string ResolveFileCase(std::string_view path);

// Which file a name or an open file stands for. Two names that give one identity are names of one file; a file keeps
// its identity while any name or open of it is left, and none other takes it meanwhile.
struct FileIdentity {
  std::uint64_t Device = 0;
  std::uint64_t Inode = 0;
  bool operator==(const FileIdentity&) const = default;
};

// What every file operation takes: a name as it is on disk.
//
// A text becomes one through ResolveFileCase, so a configured name finds its file in any case, and creating a file
// reuses an existing spelling. That lists the directory when the name is missing. Names that the program makes up, and
// names read from a directory, skip the search through Exact.
class Path {
 public:
  Path() = default;
  Path(std::string_view text) : text_(ResolveFileCase(text)) {}
  Path(const std::string& text) : Path(std::string_view(text)) {}
  Path(const char* text) : Path(std::string_view(text)) {}

  static Path Exact(std::string text);
  static Path Exact(std::string_view directory, std::string_view name);

  const std::string& Text() const { return text_; }
  const char* CStr() const { return text_.c_str(); }
  // Up to and including the last "/", and what follows it.
  std::string Directory() const { return text_.substr(0, text_.rfind('/') + 1); }
  std::string Name() const { return text_.substr(text_.rfind('/') + 1); }

  bool operator==(const Path&) const = default;

 private:
  std::string text_;
};

struct FileNameParts {
  std::string Directory;  // up to and including the last "/" or "\"
  std::string Name;
  std::string Extension;  // from the last "." of what follows the directory
};

FileNameParts SplitFileName(std::string_view path);

// What follows the last "/" or "\".
std::string FileNameOf(std::string_view path);

// The directory ending in a separator. An empty one, which is the current directory, stays empty.
std::string AsDirectory(std::string_view directory);

std::string JoinPath(std::string_view directory, std::string_view name);

// The path with its extension replaced by another, given with its dot.
std::string WithExtension(std::string_view path, std::string_view extension);

std::string WithForwardSlashes(std::string_view path);

// The directory the run was started in, ending in "/". A run never leaves it; only child programs work elsewhere.
std::string CurrentDirectory();

// A relative path is taken from the current directory.
std::string AbsolutePath(std::string_view path);

// The test that a stranger's file name must pass before it meets a path: not empty, "." or "..", and without "/", "\"
// and control characters.
bool IsPlainFileName(std::string_view name);

}  // namespace gorvan
