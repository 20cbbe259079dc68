// Changing what an unpacked archive holds.
#include "archive/archives.h"
#include "archive/file_id_diz.h"
#include "archive/work_files.h"
#include "config/config.h"
#include "config/gvn_setup.h"
#include "shared/files/file_operations.h"
#include "shared/files/text_file.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// An archive can be made to hold itself.
constexpr int kDeepestNesting = 8;

}  // namespace

// Its lines that are not empty. A list that is not set or does not open has none.
std::vector<std::string> Archives::ConfiguredList(std::string_view configured) const {
  if (configured.empty()) return {};
  Result<TextReader> list = ResetTextEx(config_.HostPath(configured));
  if (!list) return {};
  std::vector<std::string> lines;
  while (const std::optional<std::string> line = list->TextReadLine()) {
    // Blanks around an entry are cut off, as they would otherwise become part of the mask or path.
    if (std::string text = Trimmed(*line); !text.empty()) lines.push_back(std::move(text));
  }
  return lines;
}

bool Archives::RemoveUnwantedFiles(const WorkDirectory& work) {
  bool removed = false;
  for (const std::string& mask : ConfiguredList(Setup().UnwantedFilesList)) {
    for (const DirEntry& file : ListDirectory(Path::Exact(work.Location()), mask, Entries::AllFiles).ValueOr({})) {
      // A file that cannot be erased is logged and left, and the others are still tried.
      if (!Checked(EraseFileEx(file.Location), "erase", file.Location)) continue;
      log_.WriteLog(kProgramLevel, LogSet::Main, '#', "Msg  Removing unwanted file : " + file.Name);
      removed = true;
    }
  }
  return removed;
}

bool Archives::AddListedFiles(const WorkDirectory& work) {
  bool added = false;
  for (const std::string& pathMask : ConfiguredList(Setup().AddFilesList)) {
    for (const DirEntry& file : FindFiles(config_.HostPath(pathMask))) {
      // The listed file wins over one of the same name from the archive, and of two listed files
      // with one name the later wins.
      const IoResult copied = CopyFileTo(file.Location, JoinPath(work.Location(), file.Name), IfTaken::Replace);
      if (!Checked(copied, "copy", file.Location)) continue;
      log_.WriteLog(kProgramLevel, LogSet::Main, '#', "Msg  Added file to archive : " + file.Name);
      added = true;
    }
  }
  return added;
}

std::optional<std::string> Archives::ImportFileIdDiz(const WorkDirectory& work) {
  std::optional<std::string> description = ReadFileIdDiz(work, DescriptionWidth(Setup()), Setup().MaxDizLines);
  if (description) log_.WriteLog(kImportLevel, LogSet::Main, '#', "Msg  Importing FILE_ID.DIZ description");
  return description;
}

bool Archives::WriteFileIdDiz(const WorkDirectory& work, std::string_view longDescription,
                              std::string_view shortDescription) const {
  const std::string_view description = longDescription.empty() ? shortDescription : longDescription;
  // An empty description gives false before anything is written or logged, so false does not
  // always mean a failed write.
  return !description.empty() && Checked(gorvan::WriteFileIdDiz(work, description, DescriptionWidth(Setup())), "write",
                                         Path::Exact(work.Location(), kFileIdDiz));
}

void Archives::ConvertNestedArchives(const WorkDirectory& work, const NestedConversion& conversion) {
  ConvertArchivesIn(work, conversion, 1);
}

// Calls ConvertArchive for each file, which unpacks an archive and comes back here for its
// contents with the depth raised by one. The count starts at 1, so archives at depth 8 are still
// converted and those at depth 9 stay as they are. A directory that cannot be listed counts as
// empty.
void Archives::ConvertArchivesIn(const WorkDirectory& work, const NestedConversion& conversion, int depth) {
  if (depth > kDeepestNesting) return;
  for (const DirEntry& file : ListWorkFiles(work).ValueOr({})) ConvertArchive(file.Location, conversion, depth);
}

void Archives::ConvertArchive(const Path& archive, const NestedConversion& conversion, int depth) {
  const std::string name = archive.Name();
  const ArchiveType type = DetectArchiveType(archive);
  if (type.AvProtected && !conversion.ConvertAvProtected) {
    log_.WriteLog(kImportLevel, LogSet::Main, '#', "Msg  Not converting AV protected, nested archive " + name);
    return;
  }
  // Passes over ordinary files, and archives that only the unpacker for unknown types can open. An
  // archive passed over here is not unpacked, so archives inside it are not converted either.
  if (!type.IsConfigured() || (type.Archiver == conversion.Archiver && !conversion.RepackSameType)) return;

  const std::string newName = ConvertedArchiveName(name, type.Archiver, conversion.Archiver);
  const bool isRenamed = newName != name;
  // With FILE.ARJ and FILE.ZIP side by side, converting the first to ZIP would overwrite the
  // second. The check is for a changed name only, since an unchanged one would find the archive
  // itself.
  if (isRenamed && NameIndex(Path::Exact(archive.Directory())).Find(newName)) return;
  log_.WriteLog(kImportLevel, LogSet::Main, '#', Concat("Msg  Converting nested archive ", name, " to ", newName));

  const std::optional<WorkDirectory> work = RunArchiver(type, archive, {.ReportErrors = true});
  if (!work) return;
  // The contents must be converted before they are packed below, or the new archive would hold
  // them in their old form.
  ConvertArchivesIn(*work, conversion, depth + 1);
  const Path converted = Path::Exact(archive.Directory(), newName);
  // One that stays beside its new form is named, and the archive holds both.
  if (PackDirectory(converted, *work, conversion.Archiver, PackMode::Replace) && isRenamed) {
    // Reached only when the new archive is complete and has another name. With the same name it
    // has already taken the old one's place, and erasing would destroy it.
    Checked(EraseFileEx(archive), "erase", archive);
  }
}

}  // namespace gorvan
