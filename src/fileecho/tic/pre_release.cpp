/*
 * Keeps files with a release date in the queue and lets them go when the time is reached.
 * HoldForRelease enters the file and its TIC in the pre-release list and forwards the queued copy
 * to the pre-release systems. ReleasePreReleases later reads the TIC back from the queue, checks
 * it again and imports it like any arrival. The two share the list: entries are marked as deleted
 * first, and the list is written once at the end of a release pass.
 */
#include "fileecho/tic/pre_release.h"

#include "fileecho/forward/forwarder.h"
#include "fileecho/import/magic_actions.h"
#include "fileecho/tic/bad_tics.h"
#include "fileecho/tic/tic_log.h"
#include "fileecho/tic/tic_validator.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

void SaveList(TicContext& context) {
  if (!context.Station.PreReleaseList().SavePreReleases())
    context.Say('?', "Msg  Unable to update PreRelease database");
}

// The file has come again, or a run was cut short after entering it. It is released once.
void DropEarlierEntries(TicContext& context, const PreReleaseRecord& latest) {
  for (PreReleaseRecord& entry : context.Station.PreReleaseList().Entries()) {
    // The new entry is in the list already, and its different TicName is what keeps it from being
    // dropped here. Only the TIC of an earlier entry is erased, since the queued file has the same
    // name as the latest one.
    if (EqualsNoCase(entry.FileName, latest.FileName) && entry.Tag == latest.Tag && entry.TicName != latest.TicName) {
      context.EraseFile(context.Dirs.Queue + entry.TicName.Str());
      entry.Deleted = true;
    }
  }
}

// False when the entry has to be tried again.
bool Release(TicContext& context, const Path& ticFile, TICrec tic) {
  if (tic.Hatch) tic.Origin.Zone = 0;
  // The record is a copy, so clearing these fields does not reach the caller. The TIC in the queue
  // keeps them too, and an unfinished release starts from the same data again.
  tic.Hatch = false;
  tic.Release = 0;
  Arrival arrival{.Tic = tic, .Echo = context.Station.FindFileArea(tic.Area).value_or(StoredEcho{})};
  LogTicHeader(context, arrival, ticFile.Name());
  context.Say('#', "Msg  Skipping pre-release nodes");

  const Verdict verdict = ValidateTic(context, arrival, context.Dirs.Queue, TicSource::PreRelease);
  // A refusal by the validator is turned into a failed import, so that both kinds of failure end
  // in MoveBadTic with their own text.
  const ImportOutcome outcome = verdict.Result == TicResult::Accepted
                                    ? ApplyMagicAndImport(context, arrival, {.Released = true})
                                    : ImportOutcome{.Status = ImportStatus::Failed, .ErrorText = verdict.ErrorText};
  if (outcome.Status == ImportStatus::Unfinished) return false;
  if (outcome.Status == ImportStatus::Failed) {
    MoveBadTic(context, ticFile, tic, Refusal::Bad, outcome.ErrorText);
  } else {
    // The file goes only after its TIC is gone. The other way round, a TIC that could not be
    // erased would be left without its file.
    if (context.EraseFile(ticFile) && outcome.SourceIsSpent) context.EraseFile(arrival.Found.Location);
  }
  return true;
}

}  // namespace

bool HoldForRelease(TicContext& context, Arrival& arrival, const Path& ticFile) {
  TICrec& tic = arrival.Tic;
  const DirEntry& file = arrival.Found;
  const ForwardList list = context.Links.BuildForwardList(tic, arrival.Echo, file.Size, LinkSelection::PreReleaseOnly);
  const std::optional<PreReleaseRecord> entry =
      context.Station.PreReleaseList().AddPreRelease({.File = file.Location,
                                                      .Tic = ticFile,
                                                      .Tag = arrival.Echo.Tag.Str(),
                                                      .ReleaseTime = tic.Release,
                                                      .Cost = tic.Cost});
  if (!entry) {
    context.Say('?', "Msg  Unable to store pre-release file " + file.Name);
    return false;
  }
  // Done only once the new entry is stored: when storing fails, the earlier entries stay in force.
  DropEarlierEntries(context, *entry);

  context.Say('#', "Msg  Sending to pre-release nodes only");
  // The file is sent from the queue, so the TIC must give the name it has there. The change also
  // reaches the caller's arrival.
  tic.File = entry->FileName.Str();
  return context.Links.ForwardToLinks(list, tic, arrival.Echo,
                                      {.File = Path::Exact(context.Dirs.Queue, tic.File),
                                       .Template = arrival.Echo.AnnounceTemplate.Str(),
                                       .Selection = LinkSelection::PreReleaseOnly});
}

void ReleasePreReleases(TicContext& context) {
  PreReleases& list = context.Station.PreReleaseList();
  bool changed = false;
  for (PreReleaseRecord& entry : list.Entries()) {
    // Entries that DropEarlierEntries marked count as changes, so their removal is saved even when
    // nothing is released in this pass.
    changed = changed || entry.Deleted;
    if (entry.Deleted || !list.TimeReached(entry.ReleaseTime)) continue;
    const Path ticFile = context.Dirs.Queue + entry.TicName.Str();
    const std::optional<TICrec> tic = ReadTicFile(ticFile, context.Setup().MainAddress());
    // An entry that has outlived its TIC must not release a later one of the same name.
    if (!tic || !EqualsNoCase(tic->File, entry.FileName)) continue;

    changed = true;
    entry.Deleted = Release(context, ticFile, *tic);
    // An entry that is overdue would be dropped, and its file with it.
    entry.ReleaseTime = static_cast<std::int32_t>(list.NowUnixSeconds());
  }
  if (changed) SaveList(context);
}

}  // namespace gorvan
