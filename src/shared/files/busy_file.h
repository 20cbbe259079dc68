// The file by which a run keeps a second one out.
#pragma once

#include <optional>

#include "shared/files/file.h"
#include "shared/log.h"

namespace gorvan {

// The run holds a lock on the file, so one that a killed run has left behind keeps nobody out. The file is erased when
// this goes, and when SIGINT, SIGTERM or SIGHUP ends the process. A process has one at a time.
class BusyFile {
 public:
  // Nothing while another run is busy. A file that cannot be made is no reason to stop, and the run goes without. That,
  // and a file that cannot be erased, is named in the log with the reason.
  static std::optional<BusyFile> CreateBusyFile(const Path& path, Log& log);

  BusyFile(BusyFile&& other) noexcept = default;
  BusyFile& operator=(BusyFile&&) = delete;
  ~BusyFile() { EraseBusyFile(); }

 private:
  BusyFile(File file, Log& log);
  void EraseBusyFile();

  File file_;
  Log* log_;
};

}  // namespace gorvan
