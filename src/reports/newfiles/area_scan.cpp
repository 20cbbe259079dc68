/*
 * Finds the files that have appeared in the file areas and queues them for the next report. For
 * each definition it goes through the chosen areas, compares the directory with the FILES.GVN kept
 * there, takes descriptions from the area's file list and hands the files to the report queue. A
 * name enters FILES.GVN only after the queue has dealt with the file, so what was refused or not
 * reached is still new at a later scan.
 */
#include "reports/newfiles/area_scan.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "archive/build_database.h"
#include "config/config.h"
#include "config/databases/btree.h"
#include "config/keyed/gvn_bbsareas.h"
#include "filebase/bbs_file.h"
#include "filebase/directory_list.h"
#include "reports/newfiles/report_queue.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/run_counters.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::int32_t kReportLogLevel = 4096;
constexpr std::size_t kMostNewFiles = 1024;
constexpr std::string_view kScanningText = "Scanning file areas ";

// By name, ignoring case.
using NewFiles = std::multimap<std::string, DirEntry, LessNoCase>;

NewFiles FindNewFiles(const std::string& directory, const gvDataBase& seen) {
  std::vector<std::string> names = ListNames(Path::Exact(directory)).ValueOr({});
  // Sorted, so that the limit cuts at the same place whatever order the directory gives. Of 1500
  // new files the first 1024 names are taken now, and the other 476 are still unseen at the next
  // scan.
  std::sort(names.begin(), names.end());
  NewFiles files;
  for (const std::string& name : names) {
    if (files.size() == kMostNewFiles) break;
    // FILES.GVN lies in the same directory and is no file to report. Testing the name first spares
    // a FindEntry for everything already seen.
    if (name.starts_with('.') || EqualsNoCase(name, kSeenFilesName) || seen.Search(StrCrc32(name))) continue;
    if (auto file = FindEntry(Path::Exact(directory, name)); file && file->IsRegularFile()) files.emplace(name, *file);
  }
  return files;
}

class AreaScan {
 public:
  AreaScan(Config& config, FileLists& lists, Log& log, RunCounters& counters, std::string_view programDirectory)
      : config_(config),
        lists_(lists),
        log_(log),
        counters_(counters),
        programDirectory_(programDirectory),
        queue_(config, log) {}

  void Scan(const NewFileMgrRec& definition) {
    const FileAreaList& areas = config_.FileAreas();
    for (int number = 1; number <= areas.Header().HighestArea; ++number) {
      if (!definition.FileAreas.Contains(number)) continue;
      // When two definitions share an area, what the first has queued is already seen when the
      // second gets there, so it is reported under the Group of the first.
      if (const auto area = areas.FindFileAreaByNumber(number)) Scan(definition, *area);
    }
  }

 private:
  void Scan(const NewFileMgrRec& definition, const FileAreaRecord& area) {
    const std::string directory = config_.HostDirectory(area.Path);
    gvDataBase seen;
    if (directory.empty() || !OpenSeenFiles(seen, directory)) return;
    log_.ShowProgress(Concat(kScanningText, " (", area.Name, ')'));

    NewFiles files = FindNewFiles(directory, seen);
    if (files.empty()) return;
    ToBeRepRec entry;
    entry.Group = definition.Group;
    entry.FileEcho = area.Name.View();
    entry.EchoDesc = definition.Name.View();
    QueueNewFiles(std::move(files), directory, entry, seen);
  }

  bool OpenSeenFiles(gvDataBase& seen, const std::string& directory) {
    const std::string name = JoinPath(directory, kSeenFilesName);
    // The result of the run is not needed, as the next test looks for the file itself.
    if (!NameExists(name)) std::ignore = RunBuildDataBase(config_.Programs(), directory, programDirectory_);
    const Path database = name;
    if (!NameExists(database)) return false;
    const IoResult opened = seen.Open(database);
    if (!opened) log_.WriteLog(kReportLogLevel, LogSet::Main, '?', UnableText("open", database, opened));
    return static_cast<bool>(opened);
  }

  // `entry` holds what the files of the area have in common.
  void QueueNewFiles(NewFiles files, const std::string& directory, ToBeRepRec& entry, gvDataBase& seen) {
    FilesBBSobj list(lists_, directory, {.UseBase = config_.FileAreas().Header().UsesFileBase});
    // Without the list nothing of the area is queued or marked as seen, so its files are still new
    // next time.
    if (!list.Open()) {
      return log_.WriteLog(kReportLogLevel, LogSet::Main, '?', Concat("Unable to open FDB : ", entry.FileEcho));
    }
    // A file found here leaves `files`: a second entry of that name queues nothing, what remains
    // afterwards is unlisted, and the loop can stop early once none is left.
    for (auto listed = list.FindFirst("*.*"); listed && !files.empty(); listed = list.FindNext()) {
      const auto file = files.find(listed->Name);
      if (file == files.end()) continue;
      entry.FileName = UpperStr(listed->Name);
      entry.FileDesc = lists_.CleanDescription(listed->LongDesc);
      Queue(file->second, entry, seen);
      files.erase(file);
    }
    entry.FileDesc = "Description not available";
    for (const auto& [name, file] : files) {
      entry.FileName = name;
      Queue(file, entry, seen);
    }
  }

  // A file that the queue refuses stays new.
  void Queue(const DirEntry& file, ToBeRepRec& entry, gvDataBase& seen) {
    // Capped, not wrapped: 3000000000 bytes are stored as 2147483647.
    entry.FileSize = Saturated<std::int32_t>(file.Size);
    entry.FileDate = static_cast<std::int32_t>(file.Time);
    const Queueing outcome = queue_.AddToBeReported(entry);
    if (outcome == Queueing::Queued) ++counters_.NewFilesFound;
    // The key is made from the name on disk, as FindNewFiles searches for it, and not from
    // entry.FileName, which may be in upper case. An outcome other than Queued and Refused marks
    // the file as seen without counting it.
    if (outcome != Queueing::Refused) seen.Insert(StrCrc32(file.Name));
  }

  Config& config_;
  FileLists& lists_;
  Log& log_;
  RunCounters& counters_;
  std::string_view programDirectory_;
  ReportQueue queue_;
};

}  // namespace

void ScanFileAreasForNewFiles(Config& config, FileLists& lists, Log& log, RunCounters& counters,
                              std::string_view programDirectory) {
  TBBSAreasFile definitions;
  if (!definitions.Open(config.SystemDir()) || definitions.Count() == 0) return;

  log.ShowProgress(kScanningText);
  AreaScan scan(config, lists, log, counters, programDirectory);
  for (std::size_t position = 0; position < definitions.Count(); ++position) {
    if (const auto definition = definitions.Read(position)) scan.Scan(*definition);
  }
  log.Show(kScanningText);
}

}  // namespace gorvan
