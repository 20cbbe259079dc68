/*
 * Keeps an index of names for each directory, filled on first use, and asks the disk for the entry
 * itself on each look-up. The index settles the spelling, the disk settles whether the file is
 * still there. PlaceFor and Erase keep the index in step with the caller's own changes.
 */
#include "fileecho/tic/folders.h"

#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

// A directory or other special entry of that name counts as no file.
std::optional<DirEntry> RegularFile(const Path& path) {
  std::optional<DirEntry> entry = FindEntry(path);
  if (entry && !entry->IsRegularFile()) entry.reset();
  return entry;
}

}  // namespace

// The reference stays valid while other directories are added, but not after Forget.
NameIndex& Folders::NamesIn(const std::string& directory) {
  const auto known = names_.find(directory);
  return known != names_.end() ? known->second : names_.try_emplace(directory, Path::Exact(directory)).first->second;
}

std::optional<DirEntry> Folders::Find(const std::string& directory, std::string_view name) {
  const std::optional<std::string> spelling = NamesIn(directory).Find(name);
  return spelling ? RegularFile(Path::Exact(directory, *spelling)) : std::nullopt;
}

std::vector<DirEntry> Folders::Matching(const std::string& directory, std::string_view mask) {
  std::vector<DirEntry> files;
  for (const std::string& name : NamesIn(directory).Matching(mask)) {
    // A name whose file has gone since the listing is passed over.
    if (std::optional<DirEntry> file = RegularFile(Path::Exact(directory, name))) files.push_back(*std::move(file));
  }
  return files;
}

// The name is entered at once. One too many does no harm, since every look-up asks the disk as well.
Path Folders::PlaceFor(const std::string& directory, std::string_view name) {
  NameIndex& names = NamesIn(directory);
  // If "readme.txt" is there and "README.TXT" is asked for, the place is "readme.txt"; otherwise
  // the name is used as given.
  std::string spelling = names.Find(name).value_or(std::string(name));
  Path place = Path::Exact(directory, spelling);
  names.Add(std::move(spelling));
  return place;
}

IoResult Folders::Erase(const Path& file) {
  const IoResult erased = EraseFileEx(file);
  if (!erased) return erased;
  // Only an index that exists is updated; a directory not yet listed is read afresh when it is
  // first needed.
  if (const auto known = names_.find(file.Directory()); known != names_.end()) known->second.Remove(file.Name());
  return erased;
}

}  // namespace gorvan
