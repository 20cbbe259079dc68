/*
 * Lists, searches, makes and removes directories, and describes names as DirEntry values with
 * DOS-like attributes. ListNames gives the bare names; ListDirectory filters and sorts them and
 * asks FindEntry about each, and ListTree repeats this down the tree. NameIndex takes the names of
 * a directory once, at construction, and finds them without regard to case; later changes reach it
 * through Add and Remove. A link to a directory is listed as a directory, but neither ListTree nor
 * RemoveDirTree descends into it.
 */
#include "shared/files/directory.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <tuple>

#include "shared/files/file_operations.h"
#include "shared/files/last_error.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// An empty path means the current directory here, but the system calls fail on an empty string.
const char* OrCurrent(const Path& directory) { return directory.Text().empty() ? "." : directory.CStr(); }

// ".profile" is hidden, while "." and names that begin with two dots are not.
bool IsHiddenName(std::string_view name) { return name.size() >= 2 && name[0] == '.' && name[1] != '.'; }

bool IsOfKind(const DirEntry& entry, Entries kinds) {
  switch (kinds) {
    case Entries::Files:
      return entry.IsRegularFile() && !entry.Attributes.Has(FileAttribute::Hidden);
    case Entries::AllFiles:
      return entry.IsRegularFile();
    case Entries::Directories:
      return entry.IsDirectory();
    case Entries::Everything:
      break;
  }
  return true;
}

// Names that differ only in case would tie, and their order would then depend on the order of
// reading. The exact comparison settles it.
void SortNames(std::vector<std::string>& names) {
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const auto order = CompareNoCase(a, b);
    return order != 0 ? order < 0 : a < b;
  });
}

bool IsRealDirectory(const DirEntry& entry) { return entry.IsDirectory() && !entry.IsLink; }

// After a mismatch only the last star needs to take one character more, so the work is bounded by mask times name.
bool MatchWildcards(std::string_view mask, std::string_view name) {
  // With mask "*ab" and name "aab", the star is noted at name position 0, "a" matches, and "b"
  // fails against the second "a". The star then takes one character, matching resumes at position
  // 1, and "ab" fits.
  std::size_t inMask = 0;
  std::size_t inName = 0;
  std::size_t afterStar = std::string_view::npos;
  std::size_t starEnd = 0;
  while (inName < name.size()) {
    // The star is tested first, or a '*' in the name would match it as a plain character.
    if (inMask < mask.size() && mask[inMask] == '*') {
      afterStar = ++inMask;
      starEnd = inName;
    } else if (inMask < mask.size() && (mask[inMask] == '?' || LoCase(mask[inMask]) == LoCase(name[inName]))) {
      ++inMask;
      ++inName;
    } else if (afterStar != std::string_view::npos) {
      inMask = afterStar;
      inName = ++starEnd;
    } else {
      return false;
    }
  }
  // The name is used up, so what is left of the mask may only be stars, which can stand for
  // nothing.
  return mask.find_first_not_of('*', inMask) == std::string_view::npos;
}

// Goes depth first and puts a directory before its contents. The first error ends the whole walk.
IoResult AddTree(const Path& directory, const std::string& prefix, std::vector<DirEntry>& tree) {
  Result<std::vector<DirEntry>> entries = ListDirectory(directory, "*", Entries::Everything);
  if (!entries) return entries.Error();
  for (DirEntry& entry : *entries) {
    // Name becomes relative to the top of the tree, as in "sub/file", while Location keeps the
    // path used to reach the entry.
    entry.Name.insert(0, prefix);
    tree.push_back(entry);
    if (!IsRealDirectory(entry)) continue;
    if (IoResult added = AddTree(entry.Location, entry.Name + '/', tree); !added) return added;
  }
  return {};
}

// Turns "a/b//" into "a/b". A path of slashes alone is kept, since cutting it would turn the root
// into an empty path.
Path WithoutFinalSlashes(const Path& directory) {
  const std::size_t last = directory.Text().find_last_not_of('/');
  return last == std::string::npos ? directory : Path::Exact(directory.Text().substr(0, last + 1));
}

IoResult MakeDirectory(const Path& directory, mode_t mode) {
  return ::mkdir(directory.CStr(), mode) == 0 ? IoResult() : LastErrorFor(WithoutFinalSlashes(directory));
}

}  // namespace

std::optional<DirEntry> FindEntry(const Path& path) {
  struct stat status {};
  // ListDirectory reads errno after an empty result, so nothing that could change it may come
  // between this call and the return.
  if (::lstat(path.CStr(), &status) != 0) return std::nullopt;
  DirEntry entry{.Name = path.Name(), .Location = path, .IsLink = S_ISLNK(status.st_mode)};
  // Size, time and kind are those of a link's target. If the target is missing, the link's own
  // status stays, and the entry gets the System attribute below.
  if (struct stat target{}; entry.IsLink && ::stat(path.CStr(), &target) == 0) status = target;

  entry.Size = status.st_size;
  entry.Time = status.st_mtime;
  // Set on all entries, so it does not tell new files from handled ones; ArchiveMarks does that.
  entry.Attributes.Set(FileAttribute::Archive);
  entry.Attributes.Set(FileAttribute::ReadOnly, (status.st_mode & S_IWUSR) == 0);
  entry.Attributes.Set(FileAttribute::Hidden, IsHiddenName(entry.Name));
  entry.Attributes.Set(FileAttribute::Directory, S_ISDIR(status.st_mode));
  entry.Attributes.Set(FileAttribute::System, !S_ISDIR(status.st_mode) && !S_ISREG(status.st_mode));
  return entry;
}

bool MatchSearchMask(std::string_view mask, std::string_view name) {
  if (MatchWildcards(mask, name)) return true;
  // As in DOS, "readme.*" also fits "readme": the name has no dot, so it is tried against the mask
  // without its last two characters.
  return mask.ends_with(".*") && name.find('.') == std::string_view::npos &&
         MatchWildcards(mask.substr(0, mask.size() - 2), name);
}

Result<std::vector<std::string>> ListNames(const Path& directory) {
  const auto close = [](DIR* open) { ::closedir(open); };
  const std::unique_ptr<DIR, decltype(close)> stream(::opendir(OrCurrent(directory)), close);
  if (!stream) {
    return (errno == ENOENT ? IoResult(IoResult::kPathNotFound, errno) : IoResult::FromSystemError(errno))
        .In(directory);
  }

  std::vector<std::string> names;
  for (;;) {
    // readdir returns null both at the end and on failure, and only an errno cleared beforehand
    // tells the two apart.
    errno = 0;
    const dirent* entry = ::readdir(stream.get());
    if (entry == nullptr) break;
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  if (errno != 0) return IoResult(IoResult::kReadError, errno).In(directory);
  return names;
}

Result<std::vector<DirEntry>> ListDirectory(const Path& directory, std::string_view mask, Entries kinds) {
  Result<std::vector<std::string>> names = ListNames(directory);
  if (!names) return names.Error();
  std::erase_if(*names, [&](const std::string& name) { return !MatchSearchMask(mask, name); });
  SortNames(*names);

  std::vector<DirEntry> entries;
  entries.reserve(names->size());
  for (const std::string& name : *names) {
    std::optional<DirEntry> entry = FindEntry(Path::Exact(directory.Text(), name));
    // A name that vanished after it was read is passed over; any other failure fails the listing,
    // so that a file is not left out silently.
    if (!entry && errno != ENOENT) return IoResult::FromSystemError(errno).In(Path::Exact(directory.Text(), name));
    if (entry && IsOfKind(*entry, kinds)) entries.push_back(std::move(*entry));
  }
  return entries;
}

std::vector<DirEntry> FindFiles(std::string_view pathMask, Entries kinds) {
  // A directory that cannot be read gives the same empty result as one without matches. Callers
  // that must know the difference need ListDirectory.
  return ListDirectory(SplitFileName(pathMask).Directory, FileNameOf(pathMask), kinds).ValueOr({});
}

Result<std::vector<DirEntry>> ListTree(const Path& directory) {
  std::vector<DirEntry> tree;
  if (IoResult listed = AddTree(directory, "", tree); !listed) return listed;
  return tree;
}

NameIndex::NameIndex(const Path& directory) {
  for (std::string& name : ListNames(directory).ValueOr({})) Add(std::move(name));
}

std::optional<std::string> NameIndex::Find(std::string_view name) const {
  // One key can have several spellings, as "A.txt" and "a.txt" may lie side by side. The exact one
  // wins, otherwise the first in the range.
  const auto [first, last] = spellings_.equal_range(UpperStr(name));
  if (first == last) return std::nullopt;
  const auto exact = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
  return (exact != last ? exact : first)->second;
}

std::vector<std::string> NameIndex::Matching(std::string_view mask) const {
  auto [first, last] = std::pair(spellings_.begin(), spellings_.end());
  // Without wildcards only spellings with the same upper-case form can match, so the key narrows
  // the search.
  if (mask.find_first_of("*?") == std::string_view::npos)
    std::tie(first, last) = spellings_.equal_range(UpperStr(mask));
  std::vector<std::string> names;
  for (; first != last; ++first) {
    if (MatchSearchMask(mask, first->second)) names.push_back(first->second);
  }
  SortNames(names);
  return names;
}

void NameIndex::Add(std::string name) {
  // Find prefers the exact spelling, so equality means that this one is already held, and adding
  // it again changes nothing.
  if (Find(name) == name) return;
  std::string key = UpperStr(name);
  spellings_.emplace(std::move(key), std::move(name));
}

void NameIndex::Remove(std::string_view name) {
  const auto [first, last] = spellings_.equal_range(UpperStr(name));
  const auto exact = std::find_if(first, last, [&](const auto& entry) { return entry.second == name; });
  // Other spellings under the same key stay.
  if (exact != last) spellings_.erase(exact);
}

bool DirExists(const Path& directory) {
  struct stat status {};
  return ::stat(OrCurrent(directory), &status) == 0 && S_ISDIR(status.st_mode);
}

bool MakeDirPath(const Path& directory) {
  if (directory.Text().empty()) return false;
  if (DirExists(directory)) return true;
  const Path bare = WithoutFinalSlashes(directory);
  const Path parent = Path::Exact(bare.Directory());
  // Parents are made first, so "a/b/c" makes "a", then "a/b". An empty parent is the current
  // directory and ends the recursion.
  if (!parent.Text().empty() && !MakeDirPath(parent)) return false;
  if (MakeDirectory(bare, ACCESSPERMS)) return true;
  // Another process may have made the directory meanwhile, which counts as success. The check can
  // change errno, so the value from mkdir is put back for the caller.
  const int error = errno;
  if (DirExists(bare)) return true;
  errno = error;
  return false;
}

// Makes the last directory of the path only; unlike MakeDirPath it fails when the parent is
// missing.
IoResult EnsureDirectory(const Path& directory) {
  if (directory.Text().empty()) return IoResult(IoResult::kPathNotFound);
  if (DirExists(directory)) return {};
  const IoResult made = MakeDirectory(directory, ACCESSPERMS);
  return made || DirExists(directory) ? IoResult() : made;
}

// An existing directory is an error here, so success means that this call made it, with access for
// the owner alone.
IoResult MakePrivateDirectory(const Path& directory) { return MakeDirectory(directory, S_IRWXU); }

IoResult RemoveDirectory(const Path& directory) {
  return ::rmdir(directory.CStr()) == 0 ? IoResult() : LastErrorFor(WithoutFinalSlashes(directory));
}

bool RemoveDirTree(const Path& directory) {
  // With a final slash, lstat would follow a link to a directory, and the tree behind the link
  // would be emptied.
  const std::optional<DirEntry> top = FindEntry(WithoutFinalSlashes(directory));
  if (!top) return true;
  if (!IsRealDirectory(*top)) return static_cast<bool>(EraseFileEx(top->Location));

  // An archive may have brought a directory that even its owner cannot change.
  ::chmod(top->Location.CStr(), S_IRWXU);
  for (const std::string& name : ListNames(top->Location).ValueOr({})) {
    // The result can be ignored: whatever stays behind makes the final rmdir fail, and that
    // failure is returned.
    RemoveDirTree(Path::Exact(top->Location.Text(), name));
  }
  return static_cast<bool>(RemoveDirectory(top->Location));
}

std::optional<DiskSpace> DiskFreeIn(const Path& directory) {
  struct statvfs system {};
  if (!DirExists(directory) || ::statvfs(OrCurrent(directory), &system) != 0) return std::nullopt;
  // FreeBSD counts below zero once the reserve for root is in use.
  const std::int64_t available = std::max<std::int64_t>(static_cast<std::int64_t>(system.f_bavail), 0);
  // statvfs counts blocks in units of f_frsize. With 4096 bytes per block, 1000 available blocks
  // are 4096000 bytes.
  const auto blockSize = static_cast<std::int64_t>(system.f_frsize);
  return DiskSpace{available * blockSize, static_cast<std::int64_t>(system.f_blocks) * blockSize};
}

}  // namespace gorvan
