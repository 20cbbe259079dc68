// Finding the outgoing files that have been sent: those that no netmail, flow file, queue or list names any more.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "robots/maintenance/station_places.h"
#include "shared/files/directory.h"
#include "shared/log.h"

namespace gorvan {

struct CommandLine;

// The candidates are listed before anything that may name them is read, so a file that arrives meanwhile is safe.
// Whoever cannot read such a thing to its end must say so: nothing is deleted then.
class OutboundFileList {
 public:
  // Further files wait for a later run.
  static constexpr std::size_t kMaxEntries = 1536;

  OutboundFileList(Config& config, Log& log, StationPlaces& places, const CommandLine& commands);

  void BuildOutboundFileList();

  // Keeps every candidate with the last component of the path for its name, in any case. False when there is none.
  bool MarkOutboundFileUsed(std::string_view path);
  // The same, unless the path leads into a directory from which no candidates are taken.
  void MarkIfOutgoing(std::string_view path);

  void KeepEverything() { keepEverything_ = true; }
  // KeepEverything, with a log line that says why.
  void NoteUnreadable(std::string_view path);

  // Erases the empty bundles of other days, and the candidates that neither a mark nor a pre-release keeps.
  void CleanOutboundFiles();

 private:
  enum class Kind { Tic, PassThru, ArcMail };
  struct OutboundFileEntry {
    Path Location;
    Kind What;
  };

  static std::string_view Described(const OutboundFileEntry& entry);
  void Add(const DirEntry& file, Kind kind);
  void AddTicDirectory(const std::vector<DirEntry>& files);
  bool HoldsOtherFiles(const std::string& queue) const;
  std::vector<DirEntry> OldBundles() const;
  void MarkPackage(const DirEntry& listFile);
  void MarkPreReleases();

  Config& config_;
  Log& log_;
  StationPlaces& places_;
  const CommandLine& commands_;
  int today_;
  std::vector<OutboundFileEntry> entries_;
  // By the upper-cased names of the entries.
  std::unordered_map<std::string, bool> inUse_;
  bool keepEverything_ = false;
};

}  // namespace gorvan
