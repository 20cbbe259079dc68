/*
 * Walks the configured file areas in ascending order of number and opens the list of an area only
 * when some request searches there. Each entry is put in upper case once and tested against those
 * requests, so many requests still cost one pass through a list. Matches are written into the
 * requests themselves, which stay with the caller and must not move while an area is walked, since
 * pointers to them are held. The chains must be filled in before the search, because a request
 * without chains matches nothing.
 */
#include "robots/filefind/file_base_search.h"

#include <algorithm>
#include <vector>

#include "config/config.h"
#include "filebase/fdb_handler.h"
#include "filebase/file_lists.h"
#include "shared/files/directory.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::int32_t kFileFindLogLevel = 512;
constexpr std::size_t kMaxAreaName = 60;
constexpr int kFilesPerSpin = 20;
constexpr std::string_view kSpinner = "|/-\\|/-\\";

// A mask has to fit the name, while a description term counts wherever it occurs. The find is
// case-sensitive, so both sides must already be in upper case.
bool TermMatches(const FileFindTerm& term, std::string_view upperName, std::string_view upperDescription) {
  switch (term.Kind) {
    case TermKind::FileName:
      return MatchSearchMask(term.Text, upperName);
    case TermKind::Description:
      return upperDescription.find(term.Text) != std::string_view::npos;
  }
  return false;
}

// Holds only references and a span to what it is given, so all of that must outlive Run.
class FileBaseSearch {
 public:
  FileBaseSearch(std::span<FileFindReqObj> requests, const FileFindAreas& areas, Config& config,
                 const FDBRegistry& registry, FileLists& lists, Log& log)
      : requests_(requests), areas_(areas), config_(config), registry_(registry), lists_(lists), log_(log) {}

  void Run() {
    std::vector<FileAreaRecord> fileAreas(config_.FileAreas().Areas().begin(), config_.FileAreas().Areas().end());
    // Stable, so that areas with the same number stay in configured order: 5 A, 3 B, 5 C becomes 3
    // B, 5 A, 5 C, and the loop below then skips C.
    std::stable_sort(fileAreas.begin(), fileAreas.end(),
                     [](const FileAreaRecord& a, const FileAreaRecord& b) { return a.Number < b.Number; });
    // Starting from 0 also passes over areas whose number is 0.
    std::uint16_t previous = 0;
    for (const FileAreaRecord& area : fileAreas) {
      // The first area of a number is the one that counts.
      if (area.Number == previous) continue;
      previous = area.Number;
      if (const std::vector<FileFindReqObj*> searching = RequestsFor(area.Number); !searching.empty()) {
        SearchArea(area, searching);
      }
    }
  }

 private:
  std::vector<FileFindReqObj*> RequestsFor(std::uint16_t areaNumber) {
    std::vector<FileFindReqObj*> searching;
    for (FileFindReqObj& request : requests_) {
      if (areas_.Has(request.Area) && areas_.Area(request.Area).FileAreas.Contains(areaNumber)) {
        searching.push_back(&request);
      }
    }
    return searching;
  }

  void SearchArea(const FileAreaRecord& area, std::span<FileFindReqObj* const> searching) {
    const std::string directory = config_.HostDirectory(area.Path);
    const std::unique_ptr<TFDBHandler> handler = registry_.CreateFDBHandler(
        config_.FileAreas().Header().BbsType, directory, {.UseBase = true, .UseAreaList = true});
    // An area that does not open is logged and skipped; the walk goes on with the next one.
    if (!handler || !handler->Open()) {
      log_.WriteLog(kFileFindLogLevel, LogSet::Main, '?', Concat("Unable to open FDB : ", area.Name));
      return;
    }
    for (auto entry = handler->FindFirst("*.*"); entry; entry = handler->FindNext()) {
      // The count runs on from area to area, so many short lists move the spinner too.
      if (++filesWalked_ % kFilesPerSpin == 0) Spin();
      const std::string upperName = UpperStr(entry->Name);
      const std::string upperDescription = UpperStr(entry->LongDesc);
      for (FileFindReqObj* request : searching) {
        // The maximum holds for the request over all file areas together. With 15, the sixteenth
        // match is no longer looked at, so areas with low numbers are served first.
        if (request->HitCount >= areas_.Area(request->Area).MaxFound) continue;
        if (MatchesRequest(*request, upperName, upperDescription)) StoreHit(*request, area, directory, *entry);
      }
    }
    handler->Close();
  }

  void StoreHit(FileFindReqObj& request, const FileAreaRecord& area, const std::string& directory,
                const filerecord& entry) {
    if (entry.Name.empty()) return;
    FileFindHitRec hit{.Name = entry.Name, .Size = entry.Size, .Date = entry.Date, .AreaNumber = area.Number};
    if (entry.Size == 0 || entry.Date == 0) {
      // The list does not say; the disk does, in the spelling it has there.
      const std::optional<DirEntry> found = FindEntry(Path(directory + entry.Name));
      // Returns before the count below is raised, so a file that is missing or empty on disk uses
      // up none of the request's maximum.
      if (!found || !found->IsRegularFile() || found->Size <= 0) return;
      hit.Name = found->Name;
      hit.Size = found->Size;
      hit.Date = found->Time;
    }
    // Raised even when AddHit drops the hit: with a maximum of 150 and as many matches, the count
    // is 150 while 100 hits are kept.
    ++request.HitCount;
    hit.AreaName = area.Name.View().substr(0, kMaxAreaName);
    hit.Description = lists_.CleanFDBDescription(entry.LongDesc);
    request.AddHit(std::move(hit));
  }

  void Spin() {
    log_.ShowProgress(Concat("Scanning FILE BASE  ", kSpinner[spinner_]));
    spinner_ = (spinner_ + 1) % kSpinner.size();
  }

  std::span<FileFindReqObj> requests_;
  const FileFindAreas& areas_;
  Config& config_;
  const FDBRegistry& registry_;
  FileLists& lists_;
  Log& log_;
  std::int64_t filesWalked_ = 0;
  std::size_t spinner_ = 0;
};

}  // namespace

// The chains {A, B} and {C} accept a file that matches both A and B, or C alone. No chains at all
// gives false, but an empty chain would accept every file.
bool MatchesRequest(const FileFindReqObj& request, std::string_view upperName, std::string_view upperDescription) {
  return std::any_of(request.Chains.begin(), request.Chains.end(), [&](const TermChain& chain) {
    return std::all_of(chain.begin(), chain.end(),
                       [&](const FileFindTerm& term) { return TermMatches(term, upperName, upperDescription); });
  });
}

void SearchFileBases(std::span<FileFindReqObj> requests, const FileFindAreas& areas, Config& config,
                     const FDBRegistry& registry, FileLists& lists, Log& log) {
  FileBaseSearch(requests, areas, config, registry, lists, log).Run();
}

}  // namespace gorvan
