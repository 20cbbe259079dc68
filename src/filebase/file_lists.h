#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "filebase/fdb_handler.h"

namespace gorvan {

class AreaFinder;
class Config;
class ListCache;
class Log;

struct FileDescription {
  bool Found = false;
  // Cleaned, with CR between lines; "Description not found" when there is no entry.
  std::string Text;
};

struct DescriptionLookup {
  // Drop the entry from the list in which it was found.
  bool RemoveEntry = false;
  // When the area's file base or named list has no entry, try the directory's own FILES.BBS too.
  bool AlsoPlainList = false;
};

// The file lists of a run. It remembers what it has read of them, so build one in `main` and hand it down: that is what
// keeps adding many files to one list cheap. Lists are opened through FilesBBSobj.
//
// Every `areaDir` here is a host directory, as Config::HostDirectory gives it.
class FileLists {
 public:
  FileLists(Config& config, Log& log);
  ~FileLists();

  // From here to EndBatch, the changes to each text list are made in memory and written together: once at EndBatch, or
  // sooner when the list is read. Changes that another program makes to a list meanwhile are kept. Between the two, a
  // list's file lags behind what was added to it, so a caller ends the batch before it lets go of what it listed.
  void BeginBatch();
  // Writes the lists. False when one could not be written since BeginBatch, which is logged.
  [[nodiscard]] bool EndBatch();
  // The lists changed in the batch since the last call, so that a caller can tell which of its items went where.
  std::vector<std::string> TakeChangedLists();
  // None of these lists failed to be written since BeginBatch.
  bool AllWritten(const std::vector<std::string>& lists) const;

  // The name is no mask, but its case does not matter.
  FileDescription GetFileDescription(std::string_view areaDir, std::string_view fileName, DescriptionLookup lookup);

  // A description without area tags, download counters, the codes of the BBS package and the operator's patterns.
  std::string CleanDescription(std::string_view description) const;
  // The same, except that the colour codes of BBS type 33 stay.
  std::string CleanFDBDescription(std::string_view description) const;

 private:
  friend class FilesBBSobj;

  Config& config_;
  Log& log_;
  std::unique_ptr<AreaFinder> areas_;
  std::unique_ptr<ListCache> cache_;
};

}  // namespace gorvan
