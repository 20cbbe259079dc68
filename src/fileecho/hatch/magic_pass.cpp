/*
 * Finds files that appeared without a TIC and passes them on, for two kinds of magic entry. For
 * HatchNew, a file is new when the directory's database of seen names lacks it, and it goes
 * through a full import into the echo. For PickUpFile the archive mark decides, and the file is
 * sent straight to the entry's systems without an echo. What has been dealt with is recorded in
 * that same database or mark, which keeps the next run from repeating it.
 */
#include "fileecho/hatch/magic_pass.h"

#include "archive/build_database.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/hatch/hatching.h"
#include "fileecho/import/seen_files.h"
#include "fileecho/tic/local_tic.h"
#include "reports/newfiles/area_scan.h"
#include "shared/files/file_operations.h"

namespace gorvan {
namespace {

// No directory, or one that cannot be listed, gives an empty result rather than an error.
std::vector<DirEntry> FilesOf(const std::string& directory, std::string_view mask) {
  if (directory.empty()) return {};
  return ListDirectory(Path::Exact(directory), mask).ValueOr({});
}

// Without its database nothing in a directory is new.
std::vector<DirEntry> UnseenFiles(TicContext& context, const std::string& directory, std::string_view mask) {
  if (directory.empty()) return {};
  if (!context.Files.Find(directory, kSeenFilesName)) {
    // What counts is whether the database is there afterwards.
    (void)RunBuildDataBase(context.Station.Programs(), directory);
    // The lookup is repeated after this, so that it can notice the database that was just built.
    context.Files.Forget();
  }
  const std::optional<DirEntry> database = context.Files.Find(directory, kSeenFilesName);
  if (!database) return {};
  gvDataBase seen;
  if (const IoResult opened = seen.Open(database->Location); !opened) {
    context.Say('?', "Msg  " + UnableText("open", database->Location, opened));
    return {};
  }
  std::vector<DirEntry> files = FilesOf(directory, mask);
  // Files are known by the CRC of their name alone, so new contents under a known name do not
  // count as new.
  std::erase_if(files, [&](const DirEntry& file) { return seen.Search(StrCrc32(file.Name)); });
  return files;
}

void HatchNewFile(TicContext& context, const DirEntry& file, const StoredEcho& echo) {
  ++context.Counters.MagicActions;
  Arrival arrival{.Tic = PrepareHatchTic(file, echo.Tag, ListedDescription(context, file, echo),
                                         context.Setup().MainAddress(), context.Time()),
                  .Echo = echo,
                  .Found = file};
  arrival.Tic.Created = "MAGIC:HatchNew";

  // The file is listed already. Its entry is renewed where its name or description may change.
  const bool converts = echo.ConvertType != 0;
  const bool updateLists = converts || echo.DescSource != DescSourceType::ShortDesc;
  const ImportOutcome outcome = HatchFile(context, arrival, {.UpdateLists = updateLists, .ClearArchive = false});
  // An unfinished import leaves the file unseen and so due again. A failed one goes on to the last
  // line and is marked as seen, which ends the attempts.
  if (outcome.Status == ImportStatus::Unfinished) return;

  const std::string directory = file.Location.Directory();
  if (outcome.Status == ImportStatus::Done) {
    context.SkipList.Add(file.Name);
    // After a conversion that used up the source, the list would still describe a file that is
    // gone.
    if (converts && outcome.SourceIsSpent) DropListEntry(context, file, echo);
    // The imported file may carry another name. In the same directory it would look new to the
    // next run, and be hatched once more.
    if (outcome.Imported.Location.Directory() == directory) MarkAsSeen(context, directory, outcome.Imported.Name);
  }
  MarkAsSeen(context, directory, file.Name);
}

void HatchNew(TicContext& context, const MagicFileMgrRec& magic) {
  const std::optional<StoredEcho> echo = context.Station.FindFileArea(magic.Area);
  if (!echo || !DayAllowed(magic.Days, context.Time())) return;
  for (const DirEntry& listed : UnseenFiles(context, context.Station.HostDirectory(echo->DestDir), magic.FileMask)) {
    // The hatch of an earlier file may have replaced it, and has changed the echo's counters.
    const std::optional<DirEntry> file = FindEntry(listed.Location);
    if (file && CanBeHatched(context, *file)) {
      // The echo is read afresh for each file, and the first reading serves only if that fails.
      HatchNewFile(context, *file, context.Station.FindFileArea(magic.Area).value_or(*echo));
    }
  }
}

void PickUpFiles(TicContext& context, const MagicFileMgrRec& magic) {
  for (const DirEntry& file : FilesOf(context.Station.HostDirectory(magic.Directory), magic.FileMask)) {
    if (!IsPlainFileName(file.Name) || !context.Station.Marks().HasArchiveAttr(file)) continue;
    ++context.Counters.MagicActions;
    context.Logger.Show("");
    context.Say('#', "MAGIC:PickUpFile");
    context.Say('#', "File " + file.Location.Text());
    // There is no TIC to go by, so one with just the name, date and size stands in, with an empty
    // echo record.
    TICrec tic{.File = file.Name, .FileDate = file.Time, .Size = file.Size};
    // The mark is cleared only when forwarding succeeds, so a file that could not be sent is
    // picked up again.
    if (context.Links.ForwardToLinks(ExportsToForwardList(magic.Links), tic, FileMGRrec{},
                                     {.File = file.Location, .PlainFile = true, .SeenByAll = true})) {
      context.MarkHandled(file.Location);
    }
  }
}

}  // namespace

void RunMagicPass(TicContext& context) {
  MagicWalk walk;
  while (const auto* magic = context.Station.NextMagicForKinds({MagicKind::HatchNew, MagicKind::PickUpFile}, walk)) {
    magic->Kind == MagicKind::HatchNew ? HatchNew(context, *magic) : PickUpFiles(context, *magic);
  }
}

}  // namespace gorvan
