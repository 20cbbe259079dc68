// The state of one pass of the TIC processing.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "archive/archives.h"
#include "config/config.h"
#include "fileecho/forward/accounts.h"
#include "fileecho/process_tics.h"
#include "fileecho/run/command_line.h"
#include "fileecho/tic/file_dupes.h"
#include "fileecho/tic/folders.h"
#include "fileecho/tic/tic_record.h"
#include "fileecho/tic/tic_road_record.h"
#include "shared/log.h"
#include "shared/name_list.h"
#include "shared/run_counters.h"

namespace gorvan {

// A file on its way into an echo.
struct Arrival {
  TICrec Tic;
  StoredEcho Echo;
  // Where it was found. The import reads it there, and neither moves nor erases it.
  DirEntry Found;
};

// The file names that this run has dealt with, in whatever directory and case: each is taken once.
class TakenNames {
 public:
  // False for a name that was taken before, and for those of an area's own lists.
  [[nodiscard]] bool Take(std::string_view name);
  void Add(std::string_view name);

  void NoteImported(const DirEntry& file);
  // The file is one that this run has imported, or a copy of it.
  bool WasImported(const DirEntry& file) const;

 private:
  LListObj names_;
  std::set<std::pair<std::uint32_t, std::int64_t>> imported_;
};

// The directories of the setup, as they are on disk. One that is not set is empty.
struct TicDirectories {
  explicit TicDirectories(const Config& config);

  std::string Inbound;
  std::string SecondInbound;
  std::string Rcvd;
  std::string Queue;
  std::string BadTics;
  std::string DupeTics;
  // The setup's TicAuxPath1 and TicAuxPath2 are each either the one or the other of these.
  std::string AuxSearch1;
  std::string BadTicsLog;
  std::string AuxSearch2;
  std::string DupeTicsLog;
};

struct TicContext : TicServices {
  // The log level of headers, imports and magic names, and that of the work on archives and alias files.
  static constexpr int kImportLevel = 1;
  static constexpr int kDetailLevel = 4;

  explicit TicContext(const TicServices& services);
  TicContext(const TicContext&) = delete;
  TicContext& operator=(const TicContext&) = delete;
  ~TicContext() { SaveAreaCounters(); }

  const GORVANcfg& Setup() const { return Station.Setup(); }
  Clock& Time() const { return Logger.GetClock(); }

  // A line of the main log.
  void Say(char marker, std::string_view text, int level = kImportLevel) const {
    Logger.WriteLog(level, LogSet::Main, marker, text);
  }

  // Clears the stand-in for a file's archive attribute, so that no later run takes it for new. A failure is logged.
  void MarkHandled(const Path& file) const;
  // Erases a file that is done with. A failure is logged, and leaves the file where it is.
  bool EraseFile(const Path& file);
  // Saves the echoes' counts of files taken in, as a batch ends. A failure is logged.
  void SaveAreaCounters();

  const TicDirectories Dirs;
  TakenNames SkipList;
  Folders Files;
  FileDupes Dupes;
  TicRoadRecord Record;
  Archives Archivers;
  AreaCounters EchoCounts;
};

}  // namespace gorvan
