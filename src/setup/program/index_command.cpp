/*
 * Rebuilds the index files of a system directory from the command line and prints a line for each
 * outcome. The setup file is loaded first, because the rebuild needs its GroupOrderAreas, and a
 * file that cannot be used ends the command with a message before anything is rebuilt. ResultText
 * words the outcomes, and the loop in RunIndexCommand sums them up in one success flag.
 */
#include "setup/program/index_command.h"

#include "config/gvn_setup.h"
#include "config/keyed/reindex.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kNameWidth = 14;

std::string ResultText(const RebuildOutcome& outcome) {
  const std::string entries = Concat(outcome.Entries, outcome.Entries == 1 ? " entry" : " entries");
  switch (outcome.Status) {
    case RebuildStatus::Absent:
      return "not present";
    case RebuildStatus::Packed:
      return "packed and indexed, " + entries;
    case RebuildStatus::Reindexed:
      return "indexed, " + entries;
    case RebuildStatus::InUse:
      return Concat("NOT indexed: in use by another program: ", outcome.Failure.Location().Text());
    // Leaves the switch for the message below it, which names the file and its directory
    // separately.
    case RebuildStatus::Failed:
      break;
  }
  // The new file is made beside the old one, so the directory may be what refused.
  const IoResult& failure = outcome.Failure;
  return Concat("NOT indexed: unable to read or write the files: ", failure.Location().Name(), " in ",
                failure.Location().Directory(), ": ", MoveErrorText(failure));
}

}  // namespace

bool RunIndexCommand(Console& console, std::string_view systemDir) {
  TSetupFile file;
  const TSetupLoadResult loaded = file.Load(SetupFileIn(systemDir));
  // Without one this is no station, and finding nothing to index would look like success.
  if (const std::optional<std::string> refusal = SetupFileRefusal(systemDir, file, loaded)) {
    // A refusal can run over several lines, which go to the console one at a time.
    for (const std::string_view line : SplitWords(*refusal, {'\n'})) console.WriteLine(line);
    return false;
  }
  if (loaded != TSetupLoadResult::slOK) {
    console.WriteLine(Concat("Unable to use ", file.FileName(), ": it is unreadable, corrupt or of a newer version"));
    return false;
  }
  // Upgrades the record in memory only, before its fields are read; nothing here saves it.
  file.Upgrade();

  console.WriteLine(Concat("Rebuilding the index files in ", systemDir));
  bool allDone = true;
  for (const RebuildOutcome& outcome : RebuildIndexFiles(systemDir, file.Setup.GroupOrderAreas)) {
    console.WriteLine(PadRight(outcome.DataName, kNameWidth) + ResultText(outcome));
    // A file that is absent does not count as a failure. After a failure the loop goes on, so the
    // remaining outcomes are still printed.
    if (outcome.Status == RebuildStatus::InUse || outcome.Status == RebuildStatus::Failed) allDone = false;
  }
  return allDone;
}

}  // namespace gorvan
