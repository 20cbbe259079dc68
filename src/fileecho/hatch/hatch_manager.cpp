/*
 * Walks the entries of the hatch file in order and sends the files that match each one into its
 * echo, much as if they had come in with a TIC. One short-lived job per entry finds the files,
 * refuses those that are not new or may not be hatched, builds a TIC for each one left and passes
 * it to the shared hatch routine. Only after that routine reports success, or after a duplicate is
 * refused, is a file marked as handled. The jobs share the context's skip list and dupe records,
 * and write a changed entry back to the open hatch file.
 */
#include "fileecho/hatch/hatch_manager.h"

#include "config/keyed/gvn_hatch.h"
#include "fileecho/hatch/hatching.h"
#include "fileecho/tic/local_tic.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// One entry of the hatch file.
class HatchJob {
 public:
  HatchJob(TicContext& context, THatchFile& entries, std::size_t position, const HatchMGRrec& entry)
      : context_(context), entries_(entries), position_(position), entry_(entry) {}

  void Run() {
    if (entry_.Disabled || entry_.FileSpec.empty() || !DayAllowed(entry_.Days, context_.Time())) return;
    for (const DirEntry& listed : FindFiles(context_.Station.HostPath(entry_.FileSpec))) {
      // The hatch of an earlier file may have replaced it.
      const std::optional<DirEntry> file = FindEntry(listed.Location);
      // Files are looked at one by one rather than filtered beforehand, because a hatch can change
      // both the directory and the skip list.
      if (!file || !Take(*file)) continue;
      const std::optional<StoredEcho> echo = context_.Station.FindFileArea(entry_.Tag);
      // The tag is the same for every file of the entry, so an unknown echo ends the whole entry.
      // The file just looked at stays new.
      if (!echo) return context_.Say('!', "Msg  Undefined fileecho in Hatch manager");
      Hatch(*file, *echo);
    }
  }

 private:
  bool DescriptionIs(std::string_view word) const { return EqualsNoCase(TrimmedView(entry_.Description), word); }
  bool RemovesEntry() const { return DescriptionIs("/REMOVE"); }
  bool GetsEntry() const { return DescriptionIs("/GET"); }

  // A file that this run has imported into the directory is not new. Another of the same name waits for the next run.
  bool Take(const DirEntry& file) const {
    // The archive mark is tested first, so that an old file with a bad name is not logged again in
    // every run.
    if (!context_.Station.Marks().HasArchiveAttr(file) || !CanBeHatched(context_, file)) return false;
    if (!context_.SkipList.WasImported(file)) return context_.SkipList.Take(file.Name);
    context_.MarkHandled(file.Location);
    return false;
  }

  TICrec TicFor(const DirEntry& file, const FileMGRrec& echo) const {
    // With /GET or /REMOVE the entry's own text is a keyword, and the description comes from the
    // list instead. Macros are expanded in either.
    const std::string description =
        GetsEntry() || RemovesEntry() ? ListedDescription(context_, file, echo) : entry_.Description.Str();
    TICrec tic = PrepareHatchTic(file, entry_.Tag, ExpandDescriptionMacros(description, file),
                                 context_.Setup().MainAddress(), context_.Time());
    tic.Replaces = UpperStr(entry_.Replaces);
    tic.Magic = UpperStr(entry_.MagicName);
    tic.Created = "Internal Hatch";
    tic.CopyFileOnly = entry_.CopyOnly;
    return tic;
  }

  bool UpdatesLists(const DirEntry& file, const FileMGRrec& echo) const {
    // /REMOVE never updates the lists and an ordinary description always does. /GET does so unless
    // the file already lies in the echo's own directory.
    if (!GetsEntry()) return !RemovesEntry();
    return !IsSameFile(Path::Exact(file.Location.Directory()),
                       Path::Exact(context_.Station.HostDirectory(echo.DestDir)));
  }

  void Hatch(const DirEntry& file, const StoredEcho& echo) {
    Arrival arrival{.Tic = TicFor(file, echo), .Echo = echo, .Found = file};
    // The key is taken before the import, which may change the TIC, and the same key is recorded
    // afterwards.
    const std::uint32_t dupeKey = context_.Dupes.KeyOf(arrival.Tic);
    const bool isDupe = context_.Dupes.IsFileDupe(dupeKey);
    if (isDupe && context_.Switches.DoDupeCheck && echo.Has(EchoOption::DupeCheck) && !entry_.AllowDupes) {
      context_.Say('?', "Msg  Not hatching duplicate file : " + file.Location.Text());
    } else {
      const ImportOutcome outcome = HatchFile(context_, arrival, {.UpdateLists = UpdatesLists(file, echo)}, isDupe);
      // Leaving here skips the marking below, so the file is tried again in the next run. A
      // refused duplicate does reach it and is not offered again.
      if (outcome.Status != ImportStatus::Done) return;
      FollowWithReplaces(outcome.Imported.Name);
    }
    context_.MarkHandled(file.Location);
    if (RemovesEntry()) DropListEntry(context_, file, echo);
    context_.Dupes.RecordFileDupe(dupeKey);
  }

  // So that the next file of this entry replaces this one.
  void FollowWithReplaces(std::string_view hatchedName) {
    const std::string_view replaces = entry_.Replaces;
    // A mask is left alone, for storing a name would narrow it to that one file.
    if (hatchedName.empty() || replaces.empty() || replaces.find_first_of("*?") != std::string_view::npos) return;
    entry_.Replaces = hatchedName;
    // The job's own copy has changed already, so later files of this run use the new name even
    // when saving fails.
    if (const IoResult saved = entries_.Update(position_, entry_); !saved) {
      context_.Say('?', "Msg  " + UnableText(Concat("save hatch entry ", entry_.Tag), saved));
    }
  }

  TicContext& context_;
  THatchFile& entries_;
  const std::size_t position_;
  HatchMGRrec entry_;
};

}  // namespace

void ProcessHatchManager(TicContext& context) {
  THatchFile entries;
  if (!entries.Open(context.Station.SystemDir())) {
    // Without the file there is nothing to hatch.
    if (const IoResult failure = entries.OpenError(); !failure && !failure.IsMissing()) {
      context.Say('?', "Msg  " + UnableText("open", context.Station.SystemDir() + THatchFile::DataName(), failure), 0);
    }
    return;
  }
  for (std::size_t position = 0; position < entries.Count(); ++position) {
    if (const std::optional<HatchMGRrec> entry = entries.Read(position)) {
      HatchJob(context, entries, position, *entry).Run();
    }
  }
  // Jobs may have updated entries, so a failing close is worth a line in the log.
  if (const IoResult closed = entries.Close(); !closed) {
    context.Say('?',
                Concat("Msg  Unable to close ", context.Station.SystemDir(), THatchFile::DataName(), ": ",
                       MoveErrorText(closed)),
                0);
  }
}

}  // namespace gorvan
