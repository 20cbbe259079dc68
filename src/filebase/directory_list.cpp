/*
 * Gives access to the list of one area directory, whatever form it has. Open looks the directory
 * up among the areas, tries the package's base or list where the options and the area allow it,
 * and otherwise takes FILES.BBS. The AreaList it settles on serves searches and changes until
 * Close; without one, a search finds nothing and a write fails. The FileLists is held by reference
 * and must outlive the object.
 */
#include "filebase/directory_list.h"

#include <algorithm>
#include <limits>

#include "filebase/area_finder.h"
#include "filebase/area_list.h"
#include "filebase/bases/file_bases.h"
#include "filebase/description.h"
#include "filebase/text/text_list.h"

namespace gorvan {

FilesBBSobj::FilesBBSobj(FileLists& lists, std::string_view areaDir, ListOptions options)
    : lists_(lists), areaDir_(AsDirectory(areaDir)), options_(options) {}

// Defined here because unique_ptr needs the complete AreaList to delete it, and the header only
// declares that type.
FilesBBSobj::~FilesBBSobj() = default;

bool FilesBBSobj::Open() {
  const std::optional<FileAreaRecord> area = lists_.areas_->Find(areaDir_);
  const ListContext context{.Station = lists_.config_,
                            .Logger = lists_.log_,
                            .AreaDir = areaDir_,
                            .Header = lists_.config_.FileAreas().Header(),
                            .Area = area.value_or(FileAreaRecord{}),
                            .Missing = options_.CreateMissing ? IfMissing::Create : IfMissing::Fail};
  const bool askBbs = (options_.UseBase || options_.UseAreaList) && area && !area->Flags.Has(FileAreaFlag::NoFileList);
  list_ = askBbs ? OpenListOfBbs(context) : nullptr;
  if (!list_) list_ = OpenFilesBbs(context, *lists_.cache_);
  return list_ != nullptr;
}

std::unique_ptr<AreaList> FilesBBSobj::OpenListOfBbs(const ListContext& context) {
  // A file base serves either option. With UseBase alone, a package without a list layout of its
  // own gives null here, which sends Open on to FILES.BBS.
  if (HasFileBase(context.Package())) return OpenFileBase(context);
  if (!options_.UseAreaList && !HasOwnListLayout(context.Package())) return nullptr;
  return OpenNamedList(context, *lists_.cache_);
}

void FilesBBSobj::Close() {
  ClearRemoveNames();
  list_.reset();
}

void FilesBBSobj::Rewind() {
  if (list_) list_->Rewind();
}

// A removal also drops the names given to AddRemoveName, since ChangeRemoving starts from those.
std::optional<filerecord> FilesBBSobj::Find(const NameMask& mask, Removal removal) {
  std::optional<filerecord> entry = list_ ? list_->Next(mask) : std::nullopt;
  if (!entry) return std::nullopt;
  entry->LongDesc = DescriptionAsRead(entry->LongDesc, BbsPackage{lists_.config_.FileAreas().Header().BbsType},
                                      lists_.config_.Setup());
  // The entry is given even when it cannot be removed; that failure is in the log.
  if (removal == Removal::RemoveEntry) (void)WriteEntries(ChangeRemoving(entry->Name));
  return entry;
}

ListWrite FilesBBSobj::WriteEntries(ListChange change) {
  if (!list_) return ListWrite::Failed;
  if (auto& entry = change.NewEntry) {
    // Checked before the list is touched, so a refused entry does not cost the old one of that
    // name.
    if (std::any_of(entry->Name.begin(), entry->Name.end(), [](char c) { return kControlChars.Has(c); })) {
      lists_.log_.WriteLog(0, LogSet::Main, '?', "Error: not listing a name with control characters in " + areaDir_);
      return ListWrite::Refused;
    }
    entry->LongDesc = DescriptionToStore(entry->LongDesc, change.EchoTag, lists_.config_.Setup().AreaTagStyle);
  }
  const ListWrite written = list_->Write(change);
  // Done after a failed write too, so the next search starts at the first entry either way.
  list_->Rewind();
  return written;
}

void RegisterFileListHandler(FDBRegistry& registry, FileLists& lists) {
  // The counter is an int because a uint8_t would wrap from 255 to 0 and never end the loop.
  for (int bbsType = 0; bbsType <= std::numeric_limits<std::uint8_t>::max(); ++bbsType) {
    registry.RegisterFDBHandler(bbsType, [&lists](std::string_view areaDir, ListOptions options) {
      return std::make_unique<FilesBBSobj>(lists, areaDir, options);
    });
  }
}

}  // namespace gorvan
