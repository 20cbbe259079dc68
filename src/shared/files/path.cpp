/*
 * Finds the spelling of paths on disk, and takes paths apart or joins them as plain text.
 * ResolveFileCase walks a path by components and asks SpellingIn for each. Path::Exact looks
 * nothing up, which lets SpellingIn list a directory without starting another search.
 */
#include "shared/files/path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>

#include "shared/files/directory.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::string_view kSeparators = "/\\";

// lstat looks at the name itself, so a link that leads nowhere exists too.
bool Exists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

// The system would take a name only up to a NUL, and so mean another file. No file has this character in its name.
std::string WithoutNul(std::string path) {
  std::replace(path.begin(), path.end(), '\0', '\x7F');
  return path;
}

// Three direct tries come before the costlier listing, and the spelling as written wins where
// several exist. Among names in mixed case the first one listed is taken.
std::optional<std::string> SpellingIn(const std::string& directory, std::string_view name) {
  for (const std::string& spelling : {std::string(name), UpperStr(name), LowerStr(name)}) {
    if (Exists(directory + spelling)) return spelling;
  }
  for (std::string& listed : ListNames(Path::Exact(directory)).ValueOr({})) {
    if (EqualsNoCase(listed, name)) return std::move(listed);
  }
  return std::nullopt;
}

}  // namespace

std::string ResolveFileCase(std::string_view path) {
  std::string written = WithoutNul(std::string(path));
  if (written.empty() || Exists(written)) return written;
  written = WithForwardSlashes(written);

  // Most often only the last component is in doubt.
  std::string resolved = written.substr(0, written.rfind('/') + 1);
  // A missing directory sends the walk back to the first component. With only "/IN/area/" on disk,
  // "/in/Area/F.TXT" starts from nothing, gains "/", "IN", "/" and "area" in turn, and ends as
  // "/IN/area/F.TXT".
  if (!resolved.empty() && !Exists(resolved)) resolved.clear();

  std::string_view rest = std::string_view(written).substr(resolved.size());
  while (!rest.empty()) {
    const std::string_view name = rest.substr(0, rest.find('/'));
    // An empty name means that a separator comes next. It is copied by itself, so doubled
    // separators stay.
    if (name.empty()) {
      resolved += '/';
      rest.remove_prefix(1);
      continue;
    }
    const auto spelling = SpellingIn(resolved, name);
    if (!spelling) break;
    resolved += *spelling;
    rest.remove_prefix(name.size());
  }
  return resolved.append(rest);
}

Path Path::Exact(std::string text) {
  Path path;
  path.text_ = WithoutNul(std::move(text));
  return path;
}

Path Path::Exact(std::string_view directory, std::string_view name) {
  // Only "/" counts as an ending here, because "\" is an ordinary character in an exact name.
  const bool joined = directory.empty() || directory.back() == '/';
  return Exact(Concat(directory, joined ? "" : "/", name));
}

FileNameParts SplitFileName(std::string_view path) {
  // Without a separator find_last_of gives npos, and adding one wraps to 0, so the whole path is
  // the name.
  const std::size_t nameStart = path.find_last_of(kSeparators) + 1;
  const std::string_view name = path.substr(nameStart);
  // Without a dot the minimum leaves the extension empty. "A.B.TIC" gives "A.B" and ".TIC", while
  // ".TIC" alone gives an empty name.
  const std::size_t dot = std::min(name.rfind('.'), name.size());
  return {std::string(path.substr(0, nameStart)), std::string(name.substr(0, dot)), std::string(name.substr(dot))};
}

std::string FileNameOf(std::string_view path) { return std::string(path.substr(path.find_last_of(kSeparators) + 1)); }

std::string AsDirectory(std::string_view directory) {
  const bool complete = directory.empty() || kSeparators.find(directory.back()) != std::string_view::npos;
  return Concat(directory, complete ? "" : "/");
}

std::string JoinPath(std::string_view directory, std::string_view name) { return AsDirectory(directory).append(name); }

std::string WithExtension(std::string_view path, std::string_view extension) {
  // A dot in a directory does not count: "in.1/FILE" with ".$ID" becomes "in.1/FILE.$ID".
  return Concat(path.substr(0, path.size() - SplitFileName(path).Extension.size()), extension);
}

std::string WithForwardSlashes(std::string_view path) {
  std::string result(path);
  std::replace(result.begin(), result.end(), '\\', '/');
  return result;
}

std::string CurrentDirectory() {
  // With a null buffer getcwd allocates one of the size it needs, which has to go back through
  // free.
  const std::unique_ptr<char, decltype(&std::free)> directory(::getcwd(nullptr, 0), &std::free);
  return directory ? AsDirectory(directory.get()) : "./";
}

std::string AbsolutePath(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  while (path.starts_with("./")) path.remove_prefix(2);
  return CurrentDirectory().append(path);
}

bool IsPlainFileName(std::string_view name) {
  // As unsigned char, bytes from 0x80 up do not turn negative and pass for control characters.
  const auto forbidden = [](unsigned char c) { return c < ' ' || c == '\x7F' || c == '/' || c == '\\'; };
  return !name.empty() && name != "." && name != ".." && std::none_of(name.begin(), name.end(), forbidden);
}

}  // namespace gorvan
