/*
 * Applies the magic rules that fit a file's name and area, around its import into an echo. Rules
 * before the import change the echo, the directory or the options, or drop the file.
 * CompleteOptions then fills in what they left open, ImportTicFile does the work, and the rules
 * after it act on the imported file. Those share outcome_, where a forwarding or adoption that has
 * to be repeated turns Done into Unfinished.
 */
#include "fileecho/import/magic_actions.h"

#include "archive/work_files.h"
#include "fileecho/forward/accounts.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/import/alias_file.h"
#include "fileecho/tic/file_names.h"
#include "shared/files/file_crc.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The range is -1, which keeps all versions and lists the file at the end, through 0, which
// removes none, up to 99 versions.
bool IsUsableKeepNum(int number) { return number >= -1 && number <= 99; }

bool PathExists(const std::string& directory) { return !directory.empty() && DirExists(Path::Exact(directory)); }

class MagicImport {
 public:
  MagicImport(TicContext& context, Arrival& arrival, const ArrivalOptions& options)
      : context_(context),
        config_(context.Station),
        arrival_(arrival),
        tic_(arrival.Tic),
        options_{.CopyOnly = tic_.CopyFileOnly,
                 .UpdateLists = options.UpdateLists,
                 .Released = options.Released,
                 .ClearArchive = options.ClearArchive} {}

  ImportOutcome Run() {
    // Has to be settled before the import, which takes the file's CRC from the TIC and passes it
    // on to lists and links.
    if (tic_.Crc.empty()) {
      context_.Say('?', "Msg  Recalculating missing or invalid CRC: ''");
      tic_.Crc = HexLong(FileCrc32(arrival_.Found.Location, context_.Time()));
    }
    // Each lookup uses the current tic_.Area, so after a MoveToArea the search goes on with the
    // new area.
    for (MagicWalk walk; const MagicFileMgrRec* magic = NextMagic(arrival_.Found, walk);) {
      if (magic->Kind == MagicKind::DeletingFile) {
        Act("DeletingFile");
        // Nothing is imported, yet the status is the default Done. With the source marked as
        // spent, the caller erases it.
        return {.SourceIsSpent = true};
      }
      ActBefore(*magic);
    }

    CompleteOptions();
    outcome_ = Import(arrival_, options_);
    // No later rule may run without an imported file to act on.
    if (outcome_.Status != ImportStatus::Done) return outcome_;
    if (arrival_.Echo.Has(EchoOption::HonourMagic) && !options_.PassThru) {
      UpdateAliasByName(config_, context_.Logger, Imported(), tic_.Magic);
    }
    // Searches afresh by the imported file's name, which conversion may have changed, so other
    // rules can fit than before the import.
    for (MagicWalk walk; const MagicFileMgrRec* magic = NextMagic(outcome_.Imported, walk);) ActAfter(*magic);
    return outcome_;
  }

 private:
  const Path& Imported() const { return outcome_.Imported.Location; }

  const MagicFileMgrRec* NextMagic(const DirEntry& file, MagicWalk& walk) const {
    return context_.Switches.NoMagic ? nullptr : config_.FindMagicForFile(file.Name, tic_.Area, walk);
  }

  void Act(std::string_view action) const {
    ++context_.Counters.MagicActions;
    context_.Say('#', Concat("Msg  MAGIC:", action));
  }

  // When several rules of one kind fit, the last one wins, since each overwrites the value of the
  // one before.
  void ActBefore(const MagicFileMgrRec& magic) {
    switch (magic.Kind) {
      case MagicKind::MoveToArea:
        // A rule that names an unknown area is passed over without a log line, and the file stays
        // in its echo.
        if (const std::optional<StoredEcho> echo = config_.FindFileArea(magic.TargetArea)) {
          Act(Concat("MoveToArea: ", magic.TargetArea));
          arrival_.Echo = *echo;
          tic_.Area = UpperStr(echo->Tag);
        }
        break;
      case MagicKind::NoForward:
        Act("NoForward");
        options_.Forward = false;
        break;
      case MagicKind::OtherPath:
        Act(Concat("OtherPath: ", magic.Directory));
        options_.DestDir = config_.HostDirectory(magic.Directory);
        break;
      case MagicKind::KeepNum:
        Act(Concat("KeepNum: ", magic.KeepNum));
        keepNum_ = magic.KeepNum;
        break;
      case MagicKind::PassThruFile:
        Act("PassThruFile");
        options_.PassThru = true;
        break;
      default:
        break;
    }
  }

  // A pass-through file has no home in the echo, so it waits in the queue directory for its links.
  std::string DirectoryOf(const FileMGRrec& echo, bool passThru) const {
    return passThru ? context_.Dirs.Queue : config_.HostDirectory(echo.DestDir);
  }

  bool WantsScan(const FileMGRrec& echo) const {
    return echo.Has(EchoOption::VirusScan) && context_.Archivers.HasVirusScanner();
  }

  // What no magic name has settled follows from the echo that the file has ended up in.
  void CompleteOptions() {
    // Read only now, because a MoveToArea may have replaced the echo.
    const FileMGRrec& echo = arrival_.Echo;
    // Either a rule or the echo can make the file pass-through; a rule cannot undo what the echo
    // says.
    options_.PassThru = options_.PassThru || echo.Has(EchoOption::PassThru);
    // A directory from an OtherPath rule wins, even for a pass-through file. If that came out
    // empty, the usual directory is used.
    if (options_.DestDir.empty()) options_.DestDir = DirectoryOf(echo, options_.PassThru);
    // A rule with 150 is out of range and gives way to the echo's own count, while one with 0 is
    // valid and overrides it.
    options_.KeepNum = keepNum_ && IsUsableKeepNum(*keepNum_) ? *keepNum_ : echo.KeepCount;
    options_.VirusScan = WantsScan(echo);
  }

  // Used for the first echo and for each adoption, so both are counted and noted in the skip list,
  // but only when the import is Done.
  ImportOutcome Import(Arrival& arrival, const ImportOptions& options) const {
    ImportOutcome outcome = ImportTicFile(context_, arrival, options);
    if (outcome.Status == ImportStatus::Done) {
      context_.EchoCounts.Count(arrival.Echo, outcome.Forwarded.Size);
      context_.SkipList.NoteImported(outcome.Imported);
      if (!tic_.CopyFileOnly) context_.SkipList.Add(outcome.Imported.Name);
    }
    return outcome;
  }

  void ActAfter(const MagicFileMgrRec& magic) {
    switch (magic.Kind) {
      case MagicKind::AdoptFile:
        return Adopt(magic);
      case MagicKind::ExecCommand:
        Act("ExecCommand");
        context_.Archivers.RunMagicCommand(Imported(), magic.Command, arrival_.Echo.Tag);
        // The command may have added, renamed or removed files, so what was remembered about
        // directories no longer holds.
        return context_.Files.Forget();
      case MagicKind::ForwardTo:
        return ForwardTo(magic);
      case MagicKind::UpdateAlias:
        Act("UpdateAlias");
        return UpdateAliasByMask(config_, context_.Logger, Imported(), magic.FileMask);
      case MagicKind::CopyFile:
        return Copy(magic);
      case MagicKind::UnpackFile:
        return Unpack(magic);
      default:
        break;
    }
  }

  // The second echo takes the file as the links of the first got it, and those are not sent it again.
  void Adopt(const MagicFileMgrRec& magic) {
    const std::optional<StoredEcho> echo = config_.FindFileArea(magic.TargetArea);
    if (!echo) return;
    Act(Concat("AdoptFile: ", magic.TargetArea));
    // The file found here is the one the links got, which tic_ now describes: after the first
    // import its name, size and CRC are those of the forwarded file.
    Arrival adopted{.Tic = tic_, .Echo = *echo, .Found = outcome_.Forwarded};
    adopted.Tic.Area = UpperStr(echo->Tag);
    const bool passThru = echo->Has(EchoOption::PassThru);
    // CopyOnly keeps the file where it is, since it may be the first echo's own. The count of
    // versions comes from the first import, not from the second echo, and a file already scanned
    // there is not scanned again.
    const ImportOutcome second = Import(adopted, {.DestDir = DirectoryOf(*echo, passThru),
                                                  .PassThru = passThru,
                                                  .CopyOnly = true,
                                                  .KeepNum = options_.KeepNum,
                                                  .VirusScan = !options_.VirusScan && WantsScan(*echo),
                                                  .ClearArchive = options_.ClearArchive});
    // Taken back so that a further adoption or a ForwardTo knows which systems have been served in
    // the second echo.
    tic_.SeenBy = std::move(adopted.Tic.SeenBy);
    // A lasting failure in the second echo is only logged and leaves the first import Done. An
    // unfinished one makes the whole import be tried again.
    if (second.Status == ImportStatus::Failed) context_.Say('?', "Msg  " + second.ErrorText);
    if (second.Status == ImportStatus::Unfinished) outcome_.Status = ImportStatus::Unfinished;
  }

  void ForwardTo(const MagicFileMgrRec& magic) {
    Act("ForwardTo");
    const DirEntry& imported = outcome_.Imported;
    // The links named by the rule get the same file as the echo's links, so it matches the TIC
    // sent with it.
    const Shipment shipment{.File = outcome_.Forwarded.Location,
                            .Template = arrival_.Echo.AnnounceTemplate.Str(),
                            .SeenByAll = true,
                            .Imported = FileFacts{imported.Name, imported.Size, imported.Time}};
    if (!context_.Links.ForwardToLinks(ExportsToForwardList(magic.Links), tic_, arrival_.Echo, shipment)) {
      outcome_.Status = ImportStatus::Unfinished;
    }
  }

  void Copy(const MagicFileMgrRec& magic) const {
    const std::string directory = config_.HostDirectory(magic.Directory);
    // An empty directory is turned into an error here, so that it is logged like a failed copy and
    // nothing is copied. Neither changes the outcome, so a failed copy is not retried.
    const IoResult copied =
        directory.empty()
            ? IoResult(IoResult::kPathNotFound)
            : CopyFileTo(Imported(), context_.Files.PlaceFor(directory, outcome_.Imported.Name), IfTaken::Replace);
    if (copied) {
      Act(Concat("CopyFile: ", magic.Directory));
    } else {
      context_.Say('?',
                   Concat("Msg  Error encountered copying file to ", magic.Directory, ": ", MoveErrorText(copied)));
    }
  }

  void Unpack(const MagicFileMgrRec& magic) const {
    Act(Concat("UnpackFile: ", magic.Directory));
    const std::string directory = config_.HostDirectory(magic.Directory);
    if (!PathExists(directory)) return context_.Say('!', "Msg  Invalid directory");
    Archives& archives = context_.Archivers;
    // Unpacked into a work directory first, so that InstallTree can choose what reaches the
    // target.
    const std::optional<WorkDirectory> work = archives.RunArchiver(archives.DetectArchiveType(Imported()), Imported());
    if (!work || !InstallTree(*work, directory)) context_.Say('#', "Msg  Unable to decompress file");
  }

  // The members keep their subdirectories and replace earlier versions, but not the lists of an area.
  bool InstallTree(const WorkDirectory& work, const std::string& directory) const {
    const Result<std::vector<DirEntry>> members = ListWorkFiles(work);
    if (!members) return false;
    // One member that fails does not stop the rest, but makes the result false. Members that are
    // passed over do not count as failures.
    bool installed = true;
    for (const DirEntry& member : *members) {
      const std::string name = member.Location.Name();
      if (!IsPlainFileName(name) || IsAreaListName(name)) continue;
      // A member DOCS/A.TXT goes into DOCS below the target. The parts are joined without a
      // separator, so the directory has to end in one.
      const std::string home = directory + Path::Exact(member.Name).Directory();
      // The copy is tried only once its directory exists.
      installed &= MakeDirPath(Path::Exact(home)) &&
                   CopyFileTo(member.Location, context_.Files.PlaceFor(home, name), IfTaken::Replace);
    }
    return installed;
  }

  TicContext& context_;
  Config& config_;
  Arrival& arrival_;
  TICrec& tic_;
  // Stands after tic_, because its initial values are read through that reference.
  ImportOptions options_;
  // Empty when no KeepNum rule has fitted, which has to stay distinct from a rule with 0.
  std::optional<int> keepNum_;
  ImportOutcome outcome_;
};

}  // namespace

ImportOutcome ApplyMagicAndImport(TicContext& context, Arrival& arrival, const ArrivalOptions& options) {
  return MagicImport(context, arrival, options).Run();
}

}  // namespace gorvan
