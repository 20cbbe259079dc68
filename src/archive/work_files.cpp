/*
 * Lists, sifts and moves out the files found at any depth of a work directory. Listing walks the
 * whole tree and drops what is not a plain file; the search for programs and the move start from
 * that list, while the sifting walks the tree itself, as it must also see what it erases. A move
 * has two stages: a plan first settles every name against the target directory and against the
 * files already planned, and only then is anything copied. A clash that forbids the move is thus
 * found before the target directory is touched.
 */
#include "archive/work_files.h"

#include <algorithm>
#include <array>
#include <map>

#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

bool IsPlainFile(const DirEntry& entry) { return entry.IsRegularFile() && !entry.IsLink; }

bool MatchesAny(std::span<const std::string> masks, const DirEntry& file) {
  // Masks are held against the base name, since the Name of a listed file is its path from the
  // work directory.
  const std::string name = file.Location.Name();
  return std::any_of(masks.begin(), masks.end(), [&](const std::string& mask) { return MatchSearchMask(mask, name); });
}

// Settles where each file goes before any is moved.
class MovePlan {
 public:
  MovePlan(std::string_view directory, OnClash onClash)
      : directory_(directory), present_(Path::Exact(directory_)), onClash_(onClash) {}

  // False when the file cannot go.
  bool Add(const Path& file) {
    std::string name = FileNameOf(file.Name());
    if (!IsPlainFileName(name)) return false;
    if (const std::optional<Path> holder = HolderOf(name)) {
      if (HaveSameContents(file, *holder)) {
        // Only a file that lay in the directory before is noted here. When the equal one is itself
        // arriving, its copy stands for both.
        if (!arriving_.contains(name)) alreadyThere_.push_back(*holder);
        return true;
      }
      if (onClash_ == OnClash::MoveNothing) return false;
      name = FreeName(name);
    }
    arriving_.emplace(std::move(name), file);
    return true;
  }

  // They are copied, which gives them the permissions of any new file.
  std::optional<std::vector<Path>> CarryOut(Log& log) const {
    std::vector<Path> placed;
    for (const auto& [name, file] : arriving_) {
      Path target = Path::Exact(directory_, name);
      // Fails too if a file of that name has appeared since the plan was made, instead of writing
      // over it.
      if (const IoResult copied = CopyFileTo(file, target, IfTaken::Fail); !copied) {
        log.WriteLog(0, LogSet::Main, '?', "Msg  " + UnableText("create", target, copied));
        std::for_each(placed.begin(), placed.end(), DiscardFile);
        return std::nullopt;
      }
      placed.push_back(std::move(target));
    }
    // Added only after the last copy, so that the clearing up after a failure cannot discard files
    // that were there before.
    placed.insert(placed.end(), alreadyThere_.begin(), alreadyThere_.end());
    return placed;
  }

 private:
  // The file that has a name now, or is to get it.
  std::optional<Path> HolderOf(const std::string& name) const {
    // Both lookups matter: two files from different subdirectories can clash with each other
    // although the target directory has neither name.
    if (const auto other = arriving_.find(name); other != arriving_.end()) return other->second;
    if (const std::optional<std::string> spelling = present_.Find(name)) return Path::Exact(directory_, *spelling);
    return std::nullopt;
  }

  std::string FreeName(std::string_view taken) {
    const FileNameParts parts = SplitFileName(taken);
    for (;;) {
      // The number runs on through the whole plan: if README.TXT becomes README-1.TXT, the next
      // clash, on DATA.TXT, tries DATA-2.TXT first.
      std::string name = Concat(parts.Name, '-', ++lastNumber_, parts.Extension);
      if (!HolderOf(name)) return name;
    }
  }

  // Must stay declared before present_, which is initialized from it.
  std::string directory_;
  NameIndex present_;
  OnClash onClash_;
  std::map<std::string, Path, LessNoCase> arriving_;
  std::vector<Path> alreadyThere_;
  int lastNumber_ = 0;
};

}  // namespace

Result<std::vector<DirEntry>> ListWorkFiles(const WorkDirectory& work) {
  Result<std::vector<DirEntry>> tree = ListTree(Path::Exact(work.Location()));
  if (tree) std::erase_if(*tree, [](const DirEntry& entry) { return !IsPlainFile(entry); });
  return tree;
}

Result<std::size_t> KeepRegularFiles(const WorkDirectory& work, std::span<const std::string> masks) {
  const Result<std::vector<DirEntry>> tree = ListTree(Path::Exact(work.Location()));
  if (!tree) return tree.Error();
  std::size_t kept = 0;
  for (const DirEntry& entry : *tree) {
    // A link to a directory does not stop here but is erased below, as the link it is.
    if (entry.IsDirectory() && !entry.IsLink) continue;
    if (IsPlainFile(entry) && (masks.empty() || MatchesAny(masks, entry))) {
      ++kept;
    } else if (const IoResult erased = EraseFileEx(entry.Location); !erased) {
      return erased;
    }
  }
  return kept;
}

bool HasPrograms(const WorkDirectory& work) {
  const std::array<std::string, 3> masks{"*.EXE", "*.COM", "*.OVR"};
  const Result<std::vector<DirEntry>> files = ListWorkFiles(work);
  return !files ||
         std::any_of(files->begin(), files->end(), [&](const DirEntry& file) { return MatchesAny(masks, file); });
}

std::optional<std::vector<Path>> MoveWorkFiles(const WorkDirectory& work, std::string_view directory, OnClash onClash,
                                               Log& log) {
  const Result<std::vector<DirEntry>> files = ListWorkFiles(work);
  if (!files || directory.empty()) return std::nullopt;
  MovePlan plan(directory, onClash);
  for (const DirEntry& file : *files) {
    // Nothing has been copied yet, so a refusal leaves the directory as it was.
    if (!plan.Add(file.Location)) return std::nullopt;
  }
  return plan.CarryOut(log);
}

}  // namespace gorvan
