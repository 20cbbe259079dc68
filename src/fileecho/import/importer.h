// Taking one accepted file into one echo.
#pragma once

#include <string>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

struct ImportOptions {
  // As it is on disk, ending in "/".
  std::string DestDir;
  // The file gets no entry in any list.
  bool PassThru = false;
  bool Forward = true;
  // The file also stays where it was found, unchanged.
  bool CopyOnly = false;
  bool UpdateLists = true;
  // See UpdateBbsFileLists.
  int KeepNum = 0;
  bool VirusScan = false;
  // The pre-release systems have it already, from where it was found.
  bool Released = false;
  // A file that was found in DestDir is marked as handled.
  bool ClearArchive = true;

  bool KeepsSource() const { return CopyOnly || Released; }
};

enum class ImportStatus {
  Done,
  // A write has failed, which is in the log. Whatever the file came with must stay, for the next run to try again.
  Unfinished,
  Failed,
};

struct ImportOutcome {
  ImportStatus Status = ImportStatus::Done;
  // Why it Failed; not yet logged.
  std::string ErrorText;
  // The file in the echo, and the one that the links get and the TIC now describes. Without a queue copy they are one.
  DirEntry Imported;
  DirEntry Forwarded;
  // The file is not needed where it was found. The caller erases it, once nothing can make a later run look for it.
  bool SourceIsSpent = false;
};

// Converts and scans the file, puts it into the echo's directory and lists, forwards it, and enters it for reports and
// statistics. The arrival's TIC becomes that of the forwarded file.
[[nodiscard]] ImportOutcome ImportTicFile(TicContext& context, Arrival& arrival, const ImportOptions& options);

}  // namespace gorvan
