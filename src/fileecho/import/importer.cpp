/*
 * Takes one file through its import into one echo: optional queue copy, archive stage, placing,
 * banner, lists, forwarding and records. Import runs these steps in a fixed order, and each works
 * on file_, the version in the echo, or on Forwarded(), which is the queue copy if there is one. A
 * step that may succeed later ends the import as Unfinished, before anything is recorded as
 * handled.
 */
#include "fileecho/import/importer.h"

#include "filebase/bbs_package.h"
#include "fileecho/forward/accounts.h"
#include "fileecho/forward/forwarder.h"
#include "fileecho/import/archive_stage.h"
#include "fileecho/import/bbs_lists.h"
#include "fileecho/import/import_file.h"
#include "fileecho/import/request_index.h"
#include "fileecho/import/seen_files.h"
#include "outbound/upload_log.h"
#include "reports/newfiles/report_queue.h"
#include "shared/files/file_operations.h"
#include "shared/files/image_size.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

FileFacts FactsOf(const DirEntry& file) { return {file.Name, file.Size, file.Time}; }

std::string MoveError(const IoResult& failure) {
  return Concat("Error moving file to destination: ", MoveErrorText(failure));
}

ImportOutcome Failure(std::string errorText) {
  return {.Status = ImportStatus::Failed, .ErrorText = std::move(errorText)};
}

class Importer {
 public:
  // For a release the links that already have the file are left out, both from the forward list
  // and from the later shipment.
  Importer(TicContext& context, Arrival& arrival, const ImportOptions& options)
      : context_(context),
        arrival_(arrival),
        tic_(arrival.Tic),
        echo_(arrival.Echo),
        source_(arrival.Found),
        options_(options),
        selection_(options.Released ? LinkSelection::OthersOnly : LinkSelection::Everyone),
        file_(context, arrival, options) {}

  ImportOutcome Import() {
    if (options_.DestDir.empty()) return Failure("Invalid destination directory : ''");
    // Built before MakeQueueCopy, which makes no copy without receivers. When forwarding is off,
    // links_ stays empty.
    if (options_.Forward) links_ = context_.Links.BuildForwardList(tic_, echo_, source_.Size, selection_);
    // Changes the TIC's description, so it has to come before the lists and the forwarding, which
    // both use it.
    if (echo_.Has(EchoOption::PictureSize)) AddPictureSize();
    // Copied before the archive stage and the banner can change the file, so the links get it as
    // it came.
    if (!options_.PassThru && echo_.Has(EchoOption::ForwardFromQueue)) MakeQueueCopy();
    if (std::optional<ImportOutcome> failure = BringIn()) return *std::move(failure);
    ++(tic_.Hatch ? context_.Counters.FilesHatched : context_.Counters.FilesImported);

    // The banner may give the file a new size and CRC, so it is added before DescribeForwardedFile
    // and the lists read them.
    AddEchoBanner(context_, arrival_, file_);
    DescribeForwardedFile();
    if (!options_.PassThru && !EnterInLists()) return {.Status = ImportStatus::Unfinished};
    if (options_.Forward && !Forward()) return {.Status = ImportStatus::Unfinished};
    RecordAsHandled();
    return {.Imported = file_.Entry(), .Forwarded = Forwarded(), .SourceIsSpent = IsSourceSpent()};
  }

 private:
  const DirEntry& Forwarded() const { return queueCopy_ ? *queueCopy_ : file_.Entry(); }
  bool IsSource(const DirEntry& file) const { return IsSameEntry(file.Location, source_.Location); }
  // The source is still needed when the options keep it, when the file in the echo is the source
  // itself, or when the queue copy is. Erasing it in the last two cases would destroy the only
  // file there is for the echo or the links.
  bool IsSourceSpent() const {
    return !options_.KeepsSource() && !IsSource(file_.Entry()) && !(queueCopy_ && IsSource(*queueCopy_));
  }

  void AddPictureSize() {
    if (ContainsNoCase(source_.Name, ".GIF")) {
      tic_.Desc = AddGifDimensions(source_.Location, tic_.Desc);
    } else if (ContainsNoCase(source_.Name, ".JPG")) {
      tic_.Desc = AddJpegDimensions(source_.Location, tic_.Desc);
    }
  }

  void MakeQueueCopy() {
    // Does nothing on a second call, which BringIn can make. If no copy comes about, that is no
    // failure: Forwarded() falls back to the file in the echo.
    if (queueCopy_ || context_.Dirs.Queue.empty() || !HasReceivers(links_)) return;
    const Path copy = context_.Files.PlaceFor(context_.Dirs.Queue, source_.Name);
    const IoResult copied = CopyFileTo(source_.Location, copy, IfTaken::Replace);
    if (copied) queueCopy_ = FindEntry(copy);
    if (!queueCopy_) context_.Say('?', "Msg  " + MoveError(copied));
  }

  // Nothing when the file is in.
  std::optional<ImportOutcome> BringIn() {
    // Runs before Place, as it may write a new version into the destination itself. Place then
    // finds the file already there and does nothing.
    const StageResult stage = RunArchiveStage(context_, arrival_, options_, file_);
    if (stage == StageResult::VirusFound) {
      // Clears away what this import has made in the queue and the destination; the file that was
      // found is spared.
      DropCopies();
      context_.Say('!', "Msg  Possible virus detected in " + source_.Name);
      return Failure("Possible virus detected");
    }
    if (stage == StageResult::LeaveInPlace) {
      // The inbound is cleared of what no TIC claims, so the links cannot fetch it from there.
      if (IsSource(file_.Entry())) MakeQueueCopy();
      // Counts as brought in, so lists, forwarding and records still follow, with file_ wherever
      // the archive stage left it.
      return std::nullopt;
    }
    const IoResult placed = file_.Place();
    if (placed) return std::nullopt;
    // Failed ends the matter with an error text for the caller, while Unfinished asks for another
    // run. The difference is whether a retry could get past the obstacle.
    if (IsBlocked()) return Failure(MoveError(placed));
    // A full disk, an I/O error or a file that is held may be gone by the next run.
    context_.Say('?', "Msg  " + MoveError(placed));
    return ImportOutcome{.Status = ImportStatus::Unfinished};
  }

  // Something other than a file holds the file's name in the destination, and no later run can get past it.
  bool IsBlocked() const {
    const std::optional<DirEntry> there = FindEntry(context_.Files.PlaceFor(options_.DestDir, file_.Entry().Name));
    return there && !there->IsRegularFile();
  }

  void DropCopies() {
    if (queueCopy_ && !IsSource(*queueCopy_)) context_.EraseFile(queueCopy_->Location);
    if (!IsSource(file_.Entry())) context_.EraseFile(file_.Location());
  }

  void DescribeForwardedFile() {
    tic_.File = Forwarded().Name;
    tic_.Size = Forwarded().Size;
    tic_.FileDate = Forwarded().Time;
    // A queue copy is the file as it came, which the TIC's CRC already describes. Without one the
    // links get the version in the echo, whose CRC may have changed.
    if (!queueCopy_) tic_.Crc = HexLong(file_.Crc());
  }

  // False when the file could not be listed: it is not in until it is.
  bool EnterInLists() {
    Config& config = context_.Station;
    // A failure here returns before the upload log and the request index are touched, so neither
    // names a file that is not listed.
    if (options_.UpdateLists &&
        !UpdateBbsFileLists(context_, arrival_, options_.DestDir, file_.Entry(), file_.Crc(), options_.KeepNum)) {
      return false;
    }
    if (const FileAreaHeader& bbs = config.FileAreas().Header(); BbsPackage{bbs.BbsType} == BbsPackage::ProBoard) {
      WriteUploadLog(config.HostDirectory(bbs.BbsPath), file_.Entry().Name, context_.Time());
    }
    // The index is only added to when it exists, and is not created here. If it cannot be updated
    // that is logged, and the import goes on.
    if (const std::optional<DirEntry> index = context_.Files.Find(config.SystemDir(), kRequestIndexName)) {
      if (!AppendRequestIdx(index->Location, echo_, file_.Entry().Name)) {
        context_.Say('?', "Msg  Unable to update " + index->Name);
      }
    }
    return true;
  }

  bool Forward() {
    return context_.Links.ForwardToLinks(links_, tic_, echo_,
                                         {.File = Forwarded().Location,
                                          .Template = echo_.AnnounceTemplate.Str(),
                                          .Selection = selection_,
                                          .SeenByAll = echo_.Has(EchoOption::SeenByAllLinks),
                                          .Imported = FactsOf(file_.Entry())});
  }

  // The marks come after the forwarding: for a file that is hatched where it lies, they are all that says it was sent.
  void RecordAsHandled() {
    // Applies only to a file that was found in the destination directory itself, such as one
    // hatched in place.
    if (options_.ClearArchive && IsSameFile(Path::Exact(source_.Location.Directory()), Path::Exact(options_.DestDir))) {
      context_.MarkHandled(file_.Location());
    }
    if (echo_.Has(EchoOption::ReportNewFiles)) {
      // A pass-through file is reported, but not marked as seen.
      if (!options_.PassThru) MarkAsSeen(context_, options_.DestDir, file_.Entry().Name);
      AddToBeReported(context_.Station, context_.Logger, ImportedFileRecord(tic_, echo_, FactsOf(file_.Entry())));
    }
    // A release is this system's doing, whoever sent the file first.
    const netaddress& sender = options_.Released ? context_.Setup().MainAddress() : tic_.From;
    // The statistics count the file that the links get, whereas the report above names the one in
    // the echo. A failure is only logged, since the file is in and sent by now.
    const IoResult recorded =
        RecordAreaStatistics(context_.Station, context_.Time(), echo_, FactsOf(Forwarded()), sender, links_);
    if (!recorded) {
      context_.Say('?', Concat("Msg  Unable to add ", Forwarded().Name, " to STATFILE.GVN: ", MoveErrorText(recorded)),
                   0);
    }
  }

  TicContext& context_;
  Arrival& arrival_;
  TICrec& tic_;
  const StoredEcho& echo_;
  const DirEntry& source_;
  const ImportOptions& options_;
  const LinkSelection selection_;
  ImportFile file_;
  ForwardList links_;
  // The file as it came, which the links get whatever becomes of the one in the echo.
  std::optional<DirEntry> queueCopy_;
};

}  // namespace

ImportOutcome ImportTicFile(TicContext& context, Arrival& arrival, const ImportOptions& options) {
  return Importer(context, arrival, options).Import();
}

}  // namespace gorvan
