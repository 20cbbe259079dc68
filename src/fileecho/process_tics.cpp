#include "fileecho/process_tics.h"

#include <algorithm>

#include "config/databases/dbase.h"
#include "fileecho/hatch/hatch_manager.h"
#include "fileecho/hatch/magic_pass.h"
#include "fileecho/import/magic_actions.h"
#include "fileecho/tic/bad_tics.h"
#include "fileecho/tic/left_behind.h"
#include "fileecho/tic/pre_release.h"
#include "fileecho/tic/tic_archives.h"
#include "fileecho/tic/tic_batch.h"
#include "fileecho/tic/tic_log.h"
#include "fileecho/tic/tic_validator.h"
#include "reports/newfiles/area_scan.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// The TIC stays for a later run, and the clean-up of the inbound must leave its file too.
void LeaveForLater(TicContext& context, const TICrec& tic) {
  context.Station.PendingFiles().AddPendingTicFile(tic.File);
}

ImportOutcome PreRelease(TicContext& context, Arrival& arrival, const Path& ticFile) {
  if (!HoldForRelease(context, arrival, ticFile)) return {.Status = ImportStatus::Unfinished};
  const bool liesInQueue = IsSameFile(Path::Exact(arrival.Found.Location.Directory()), Path::Exact(context.Dirs.Queue));
  return {.SourceIsSpent = !arrival.Tic.CopyFileOnly && !liesInQueue};
}

// While it lives, what is forwarded is the file of one TIC, and the record of the TIC road is told of it.
class Following {
 public:
  Following(TicContext& context, const std::string& key) : context_(context), key_(key) {
    if (key_.empty()) return;
    context_.Record.Begin(key_);
    context_.Links.Follow(&context_.Record);
  }
  Following(const Following&) = delete;
  Following& operator=(const Following&) = delete;
  ~Following() {
    if (key_.empty()) return;
    context_.Links.Follow(nullptr);
    context_.Record.End();
  }

 private:
  TicContext& context_;
  const std::string& key_;
};

void TakeIn(TicContext& context, TicBatch& batch, Arrival& arrival, const Path& ticFile, const std::string& key) {
  const TICrec announced = arrival.Tic;
  const bool isDue = announced.Release == 0 || context.Station.PreReleaseList().TimeReached(announced.Release);
  if (isDue) arrival.Tic.Release = 0;
  ImportOutcome outcome;
  {
    const Following following(context, key);
    outcome = isDue ? ApplyMagicAndImport(context, arrival, {}) : PreRelease(context, arrival, ticFile);
  }

  switch (outcome.Status) {
    case ImportStatus::Done:
      batch.Add(ticFile, announced, key, outcome.SourceIsSpent ? std::optional(arrival.Found) : std::nullopt);
      break;
    case ImportStatus::Unfinished:
      LeaveForLater(context, announced);
      break;
    case ImportStatus::Failed:
      MoveBadTic(context, ticFile, announced, Refusal::Bad, outcome.ErrorText);
      break;
  }
}

// The file that went with a TIC, while it is the one that was imported: one of the same name may have come since.
std::optional<Path> StillSpent(const DoneTic& done) {
  if (!done.Spent) return std::nullopt;
  const std::optional<DirEntry> now = FindEntry(done.Spent->Location);
  if (!now || now->Size != done.Spent->Size || now->Time != done.Spent->Time) return std::nullopt;
  return done.Spent->Location;
}

// A TIC whose file an earlier run imported and sent to every link, but which that run was killed before it erased, or
// could not erase.
void SettleDone(TicContext& context, TicBatch& batch, const Path& ticFile, const TICrec& tic, const DoneTic& done) {
  context.Say('#', Concat("Msg  ", ticFile.Text(), " was handled by an earlier run"));
  if (batch.Settle(ticFile, StillSpent(done), done.DupeKey)) {
    context.Record.Settled(done.Key);
  } else {
    LeaveForLater(context, tic);
  }
}

void ProcessTic(TicContext& context, TicBatch& batch, const Path& ticFile) {
  // Read once, for what it says and for what knows it in the record of the TIC road.
  const std::optional<std::string> bytes = ReadTicBytes(ticFile);
  if (!bytes) return;
  const std::string key = TicRoadRecord::KeyOf(ticFile.Name(), *bytes);
  TICrec read = ParseTic(*bytes, context.Setup().MainAddress());
  if (const std::optional<DoneTic> done = context.Record.Done(key)) {
    SettleDone(context, batch, ticFile, read, *done);
    return;
  }
  Arrival arrival{.Tic = std::move(read)};
  const TICrec& tic = arrival.Tic;
  const Verdict verdict = ValidateTic(context, arrival, ticFile.Directory(), TicSource::Inbound);

  if (verdict.Result == TicResult::NotForUs || verdict.Result == TicResult::Incomplete) {
    LeaveForLater(context, tic);
    const std::string why = verdict.Result == TicResult::NotForUs ? Concat(" not for us (", AddressToStr(tic.To), ")")
                                                                  : Concat(" file (", tic.File, ") is not complete");
    context.Say('#', Concat("Msg  Skipping ", ticFile.Name(), why));
    return;
  }
  LogTicHeader(context, arrival, ticFile.Name(), verdict.Warnings, verdict.IsDupe);
  if (verdict.Result == TicResult::Accepted) {
    TakeIn(context, batch, arrival, ticFile, key);
  } else {
    const Refusal refusal = verdict.Result == TicResult::Duplicate ? Refusal::Duplicate : Refusal::Bad;
    MoveBadTic(context, ticFile, tic, refusal, verdict.ErrorText);
  }
}

// A mailer delivers a file before its TIC. So directories are listed after the TICs, and then show all their files.
void ProcessDirectory(TicContext& context, const std::string& directory) {
  const NameIndex names(Path::Exact(directory));
  const std::vector<std::string> settled = SettleCutShortTics(context, names, directory);
  std::vector<std::string> ticNames = names.Matching("*.TIC");
  std::erase_if(ticNames, [&](const std::string& name) {
    return std::find(settled.begin(), settled.end(), name) != settled.end();
  });
  context.Files.Forget();
  TicBatch batch(context);
  for (const std::string& name : ticNames) ProcessTic(context, batch, Path::Exact(directory, name));
  batch.Finish();
}

// Those that are set, each once.
std::vector<std::string> Distinct(std::initializer_list<std::string> directories) {
  std::vector<std::string> distinct;
  for (const std::string& directory : directories) {
    if (!directory.empty() && std::find(distinct.begin(), distinct.end(), directory) == distinct.end()) {
      distinct.push_back(directory);
    }
  }
  return distinct;
}

void ScanInboundTics(TicContext& context) {
  const TicDirectories& dirs = context.Dirs;
  const std::vector<std::string> inbounds = Distinct({dirs.Inbound, dirs.SecondInbound});
  const std::vector<std::string> directories =
      context.Switches.TossBad ? Distinct({dirs.DupeTics, dirs.BadTics, dirs.Inbound, dirs.SecondInbound}) : inbounds;
  for (const std::string& directory : directories) SettleLeftBehind(context, directory);
  for (const std::string& directory : inbounds) UnpackTicArchives(context, directory);
  for (const std::string& directory : directories) ProcessDirectory(context, directory);
  context.Record.Trim();
}

}  // namespace

void ProcessTics(const TicServices& services) {
  TicContext context(services);
  context.Logger.Show("Scanning for Magic files");
  if (!context.Switches.NoMagic) RunMagicPass(context);
  if (context.Switches.DoNewScan) {
    ScanFileAreasForNewFiles(context.Station, context.Lists, context.Logger, context.Counters);
  }
  context.Logger.Show("Processing TIC files");
  ScanInboundTics(context);
  ProcessHatchManager(context);
  ReleasePreReleases(context);
  Dbase(context.Station.SystemDir()).DbasePack();
}

}  // namespace gorvan
