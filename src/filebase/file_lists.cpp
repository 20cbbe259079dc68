/*
 * Holds the area finder and list cache that all lists of a run share, and looks up or cleans
 * single descriptions. Batches are left to the cache; each lookup opens a short-lived FilesBBSobj
 * that works on the same finder and cache.
 */
#include "filebase/file_lists.h"

#include "filebase/area_finder.h"
#include "filebase/description.h"
#include "filebase/directory_list.h"
#include "filebase/text/list_cache.h"

namespace gorvan {

FileLists::FileLists(Config& config, Log& log)
    : config_(config),
      log_(log),
      areas_(std::make_unique<AreaFinder>(config)),
      cache_(std::make_unique<ListCache>(log)) {}

FileLists::~FileLists() = default;

void FileLists::BeginBatch() { cache_->BeginGathering(); }

bool FileLists::EndBatch() { return cache_->EndGathering(); }

std::vector<std::string> FileLists::TakeChangedLists() { return cache_->TakeChanged(); }

bool FileLists::AllWritten(const std::vector<std::string>& lists) const { return cache_->AllWritten(lists); }

FileDescription FileLists::GetFileDescription(std::string_view areaDir, std::string_view fileName,
                                              DescriptionLookup lookup) {
  const auto search = [&](ListOptions options) -> std::optional<filerecord> {
    // A new object for each search starts at the first entry and has no gathered names, so a
    // removal drops this file's entries alone.
    FilesBBSobj list(*this, areaDir, options);
    if (!list.Open()) return std::nullopt;
    return list.Find(NameMask::Literal(fileName), lookup.RemoveEntry ? Removal::RemoveEntry : Removal::KeepEntry);
  };
  std::optional<filerecord> entry = search({.UseBase = lookup.AlsoPlainList, .UseAreaList = true});
  // Empty options lead straight to the directory's FILES.BBS. Neither search sets CreateMissing.
  if (!entry && lookup.AlsoPlainList) entry = search({});
  if (!entry) return {.Text = "Description not found"};
  return {.Found = true, .Text = std::move(entry->LongDesc)};
}

std::string FileLists::CleanDescription(std::string_view description) const {
  // The qualifier is needed, as the member's name hides the free function.
  return gorvan::CleanDescription(description, BbsPackage{config_.FileAreas().Header().BbsType}, config_.Setup());
}

std::string FileLists::CleanFDBDescription(std::string_view description) const {
  const BbsPackage package{config_.FileAreas().Header().BbsType};
  // Plain has no codes to remove, so "|07" stays for type 33, while types 7 and 14 still lose it.
  return gorvan::CleanDescription(description, package == BbsPackage::RenegadeFamily ? BbsPackage::Plain : package,
                                  config_.Setup());
}

}  // namespace gorvan
