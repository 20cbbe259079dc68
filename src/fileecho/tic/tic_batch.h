// Gives up the TICs and files of the inbound, a few dozen at a time, once the mailer has been told of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fileecho/tic/tic_context.h"
#include "shared/files/directory.h"

namespace gorvan {

// Until a TIC is erased, the next run would handle it again. So nothing is lost with a batch that is never settled.
class TicBatch {
 public:
  explicit TicBatch(TicContext& context);

  // A TIC whose file has been imported and forwarded, as it was accepted. `spent` is the file that can go with it, and
  // `key` the TIC's in the record of the TIC road; empty for none.
  void Add(const Path& ticFile, const TICrec& tic, const std::string& key, std::optional<DirEntry> spent);

  // After the last TIC.
  void Finish();

  // Erases a TIC whose work is done, and the file that goes with it, and records its dupe. False, after a log line,
  // while the TIC stays.
  bool Settle(const Path& ticFile, const std::optional<Path>& spent, std::uint32_t dupeKey);

 private:
  void Begin();
  bool GiveUp(const Path& ticFile, const std::optional<Path>& spent, std::uint32_t dupeKey);

  struct Handled {
    Path TicFile;
    std::string FileName;
    std::string Key;
    std::optional<DirEntry> Spent;
    std::uint32_t DupeKey = 0;
    // The lists that were changed for it.
    std::vector<std::string> Lists;
  };

  TicContext& context_;
  Timer_Obj age_;
  std::vector<Handled> handled_;
};

// A file that goes with its TIC is named, with the TIC's dupe key, in a note beside the TIC for as long as the two are
// erased: a run cut short between the two leaves the note, and the next run finishes the work. Until then the file
// is no orphan of the inbound. "A1B2C3D4.TIC" has the note "A1B2C3D4.TI$".
constexpr std::string_view kSpentNoteMask = "*.TI$";
// The file that a note names; nothing for what is not one.
std::optional<Path> SpentFileOf(const Path& note);

// Finishes what the notes in a directory say, and gives the names of the TICs that went with them.
std::vector<std::string> SettleCutShortTics(TicContext& context, const NameIndex& directory, const std::string& name);

}  // namespace gorvan
