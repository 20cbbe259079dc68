/*
 * Takes an arrived file through everything that needs its contents: an outside conversion program,
 * the virus scan, the description inside the archive, and repacking. The stage first works out
 * whether there is any reason to open the file and how little of it must be unpacked, then works
 * in a temporary directory and packs the result back if something changed. One object carries the
 * state of a single file, chiefly its detected type and the archiver that is to pack it, and later
 * steps rely on earlier ones having set these. The echo's banner is a separate step, which detects
 * the type anew.
 */
#include "fileecho/import/archive_stage.h"

#include "archive/file_id_diz.h"
#include "archive/work_files.h"
#include "config/gvn_setup.h"
#include "fileecho/forward/accounts.h"
#include "reports/templates/template_writer.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr std::size_t kNoticeLimit = 80;

enum class UnpackMode { Everything, ProgramsAndDiz, Programs, Diz };

// Everything leaves the masks empty, which sets no limit on what is unpacked.
UnpackOptions WhatToUnpack(UnpackMode mode) {
  std::vector<std::string> masks;
  if (mode == UnpackMode::ProgramsAndDiz || mode == UnpackMode::Programs) masks = {"*.EXE", "*.COM", "*.OVR", "*.DLL"};
  if (mode == UnpackMode::ProgramsAndDiz || mode == UnpackMode::Diz) masks.emplace_back(kFileIdDiz);
  return {.Masks = std::move(masks)};
}

std::string_view UnpackNotice(UnpackMode mode) {
  switch (mode) {
    case UnpackMode::ProgramsAndDiz:
      return "Msg  Unpacking *.EXE *.COM *.OVR *.DLL and FILE_ID.DIZ files from ";
    case UnpackMode::Programs:
      return "Msg  Unpacking *.EXE *.COM *.OVR *.DLL files from ";
    case UnpackMode::Diz:
      return "Msg  Unpacking FILE_ID.DIZ from ";
    case UnpackMode::Everything:
      break;
  }
  return "Msg  Unpacking ";
}

// What an exit code other than 0 says, by the setup's two limits.
StageResult ConverterVerdict(int exitCode, int limit1, int limit2) {
  // With limits 10 and 20, a code of 5 leaves the file in place, 10 to 19 means a virus, and 20 or
  // more passes. With 20 and 10, codes from 10 to 19 pass and 20 or more means a virus.
  if (exitCode < std::min(limit1, limit2)) return StageResult::LeaveInPlace;
  const bool virus = exitCode >= limit1 && (limit1 >= limit2 || exitCode < limit2);
  return virus ? StageResult::VirusFound : StageResult::Passed;
}

// The program may leave the file that it was given beside the one that it made.
std::optional<DirEntry> FindConverted(const WorkDirectory& work, std::string_view givenName) {
  const std::size_t dot = givenName.find('.');
  // For GAME.ZIP this is "GAME.", so GAME.ARJ qualifies too.
  const std::string_view start = dot == std::string_view::npos ? givenName : givenName.substr(0, dot + 1);
  std::optional<DirEntry> converted;
  for (DirEntry& file : ListDirectory(Path::Exact(work.Location())).ValueOr({})) {
    // The given file is held only until another one turns up. The first file with a different name
    // then stays, and the given name is the answer only when nothing else matches.
    if (StartsWithNoCase(file.Name, start) && (!converted || converted->Name == givenName)) converted = std::move(file);
  }
  return converted;
}

class ArchiveStage {
 public:
  // A ConvertType for which the setup has no archiver counts as 0, so no repacking is planned for
  // it.
  ArchiveStage(TicContext& context, Arrival& arrival, const ImportOptions& options, ImportFile& file)
      : context_(context),
        archives_(context.Archivers),
        setup_(context.Setup()),
        echo_(arrival.Echo),
        tic_(arrival.Tic),
        virusScan_(options.VirusScan),
        file_(file),
        convertTo_(setup_.Archiver(echo_.ConvertType) ? echo_.ConvertType : 0) {}

  // Only a virus verdict stops the work at once. LeaveInPlace from the conversion program does not
  // keep the archive from being opened and worked on, and is returned at the end.
  StageResult Run() {
    const StageResult converted =
        echo_.ConvertType == FileMGRrec::kConvertByProgram ? RunConversionProgram() : StageResult::Passed;
    if (converted == StageResult::VirusFound || !IsWorthOpening()) return converted;

    const UnpackMode mode = ChooseMode();
    if (const std::optional<WorkDirectory> work = Unpack(mode)) {
      if (HasVirus(*work)) return StageResult::VirusFound;
      WorkOn(*work, mode);
    } else if (mode == UnpackMode::ProgramsAndDiz || mode == UnpackMode::Diz) {
      AddMissingDiz();
    }
    return converted;
  }

 private:
  void Say(std::string_view text, char marker = '#') const { context_.Say(marker, text, TicContext::kDetailLevel); }

  const std::string& Name() const { return file_.Entry().Name; }
  bool HasLists() const { return !setup_.UnwantedFilesList.empty() || !setup_.AddFilesList.empty(); }
  bool IgnoresDiz() const { return echo_.Has(EchoOption2::IgnoreFileIdDiz); }
  // A protected archive may be altered only in an echo that permits it, since repacking loses the
  // protection.
  bool IsLocked() const { return type_.AvProtected && !echo_.Has(EchoOption::ChangeAvArchives); }
  // Without an archiver for the file's own type, packing is possible only when it is to become
  // another type.
  bool CanBePacked() const { return type_.IsConfigured() || convertTo_ != 0; }

  bool WantsDiz() const {
    return echo_.DescSource == DescSourceType::FileIdDiz || echo_.DescSource == DescSourceType::FileIdDizOrLong ||
           (echo_.DescSource == DescSourceType::LongOrFileIdDiz && !hadLongDesc_);
  }

  StageResult RunConversionProgram() {
    const std::optional<WorkDirectory> work = archives_.HasConverter() ? archives_.MakeTempDir() : std::nullopt;
    if (!work) return StageResult::Passed;
    if (const IoResult copied = CopyInto(*work); !copied) {
      Say(Concat("Msg  Error moving file to Tmp directory: ", MoveErrorText(copied)), '?');
      return StageResult::Passed;
    }
    Say("Msg  Converting " + Name());
    const int exitCode = archives_.RunConverter(Name(), *work);
    // Only exit code 0 says that there is a converted file to look for. The limits judge the rest.
    if (exitCode != 0) return ConverterVerdict(exitCode, setup_.CheckLimit1, setup_.CheckLimit2);

    const std::optional<DirEntry> converted = FindConverted(*work, Name());
    const std::optional<Path> place = converted ? file_.PlaceForVersion(converted->Name) : std::nullopt;
    if (place && MoveFileTo(converted->Location, *place, IfTaken::Replace)) {
      Say("Msg  Found converted file " + converted->Name);
      // Later steps take the name and location from file_, so it must learn of the new file before
      // the type is detected.
      file_.RefreshImportInfo(*place);
    } else {
      Say("Msg  Unable to find converted file", '?');
    }
    return StageResult::Passed;
  }

  IoResult CopyInto(const WorkDirectory& work) const {
    return CopyFileTo(file_.Location(), Path::Exact(work.Location(), Name()), IfTaken::Fail);
  }

  // In an echo that asks for nothing, the file is not even read.
  bool IsWorthOpening() {
    const auto hasWork = [this] { return convertTo_ != 0 || virusScan_ || HasLists() || WantsDiz(); };
    // Asked before detection, which has to read the file, and again after it, since convertTo_ may
    // have dropped to 0. An archive already of the wanted type, with nothing else to do, is thus
    // not unpacked.
    if (!hasWork()) return false;
    type_ = archives_.DetectArchiveType(file_.Location());
    if (convertTo_ == type_.Archiver && !echo_.Has(EchoOption::AlwaysRepack)) convertTo_ = 0;
    // A file of unknown type goes on only where the echo packs such files. This call also sets
    // type_, on which all later steps depend.
    return hasWork() && (!type_.IsUnknown() || echo_.Has(EchoOption2::PackNonArchives));
  }

  UnpackMode ChooseMode() const {
    // Repacking replaces the whole archive, so every member must be at hand. An unconditional scan
    // and the lists of files to remove or add need them all as well.
    if (convertTo_ != 0 || (virusScan_ && setup_.AlwaysScan) || HasLists()) return UnpackMode::Everything;
    // Without a scan, the description is the only reason left to open the file.
    if (type_.IsUnknown() || !virusScan_) return UnpackMode::Diz;
    return WantsDiz() && !IgnoresDiz() ? UnpackMode::ProgramsAndDiz : UnpackMode::Programs;
  }

  std::optional<WorkDirectory> Unpack(UnpackMode mode) {
    // The description in the archive is not wanted, so nothing is unpacked. An empty directory is
    // enough to write a new one in.
    if (mode == UnpackMode::Diz && IgnoresDiz()) return archives_.MakeTempDir();
    Say(Concat(UnpackNotice(mode), Name()));
    if (auto work = archives_.RunArchiver(type_, file_.Location(), WhatToUnpack(mode))) return work;
    Say("Msg  No files unpacked");

    // With no archiver for its type, the file itself is copied in and becomes the content of a new
    // archive.
    packNew_ = convertTo_ != 0 && !type_.IsConfigured() && echo_.Has(EchoOption2::PackNonArchives);
    std::optional<WorkDirectory> work = packNew_ ? archives_.MakeTempDir() : std::nullopt;
    if (!work) return std::nullopt;
    if (const IoResult copied = CopyInto(*work); !copied) {
      Say(Concat("Msg  Error moving file to Tmp directory: ", MoveErrorText(copied)), '?');
      return std::nullopt;
    }
    return work;
  }

  bool HasVirus(const WorkDirectory& work) const {
    // Unless the setup always scans, a directory without programs is not scanned. Any result other
    // than Clean counts as a virus.
    return virusScan_ && (setup_.AlwaysScan || HasPrograms(work)) && archives_.VirusScan(work) != ScanResult::Clean;
  }

  void WorkOn(const WorkDirectory& work, UnpackMode mode) {
    // A description found in the archive changes nothing there. Only one that had to be written
    // makes repacking necessary.
    bool changed = WantsDiz() && !TakeDiz(work) && MakeDiz(work);
    if (CanBePacked()) {
      // The |= runs both steps whatever the earlier ones returned, where || would skip them after
      // the first change.
      changed |= archives_.RemoveUnwantedFiles(work);
      changed |= archives_.AddListedFiles(work);
    }
    // A changed archive that is not being converted goes back to its own type. That archiver
    // exists, since no step reports a change unless the file can be packed.
    if (changed && convertTo_ == 0) convertTo_ = type_.Archiver;
    if (convertTo_ != 0) Repack(work, mode);
  }

  bool TakeDiz(const WorkDirectory& work) {
    // A description that is found overwrites the long one in the TIC, which the caller shares.
    std::optional<std::string> description = IgnoresDiz() ? std::nullopt : archives_.ImportFileIdDiz(work);
    if (description) tic_.Ldesc = *description;
    return description.has_value();
  }

  bool MakeDiz(const WorkDirectory& work) const {
    if (type_.AvProtected || !echo_.Has(EchoOption::CreateFileIdDiz) || !CanBePacked()) return false;
    if (!archives_.WriteFileIdDiz(work, tic_.Ldesc, tic_.Desc)) return false;
    context_.Say('#', "Msg  New FILE_ID.DIZ file created");
    return true;
  }

  std::string RepackedName() const {
    if (packNew_) return WithExtension(Name(), Concat('.', ArchiveExtension(setup_, convertTo_)));
    // The 0 says that the file's present type has no archiver.
    return archives_.ConvertedArchiveName(Name(), type_.IsConfigured() ? type_.Archiver : 0, convertTo_);
  }

  void LogRepacking(const std::string& newName) const {
    std::string text = newName == Name() ? "Updating " + newName
                       : packNew_        ? "Making new archive " + newName
                                         : Concat("Converting ", Name(), " to ", newName);
    if (type_.AvProtected) text += " (losing AV protection)";
    Say("Msg  " + text.substr(0, kNoticeLimit));
  }

  void Repack(const WorkDirectory& work, UnpackMode mode) {
    // Checked before the archive is touched. A description already taken from it stays in the TIC.
    if (IsLocked()) return context_.Say('#', "Msg  Not converting/updating AV protected archive");
    const std::string newName = RepackedName();
    LogRepacking(newName);
    // Nested archives are converted in the working directory, so this has to come before packing.
    if (echo_.Has(EchoOption2::ConvertNested)) {
      archives_.ConvertNestedArchives(work, {.Archiver = convertTo_,
                                             .RepackSameType = echo_.Has(EchoOption::AlwaysRepack),
                                             .ConvertAvProtected = echo_.Has(EchoOption::ChangeAvArchives)});
    }
    // Only some members were unpacked, and replacing the archive with them would lose the others.
    // They are added to it instead.
    if (mode != UnpackMode::Everything) {
      AddToArchive(work);
    } else if (const std::optional<Path> place = file_.PlaceForVersion(newName)) {
      Pack(*place, work, PackMode::Replace);
    }
  }

  bool AddToArchive(const WorkDirectory& work) {
    return file_.PlaceForChange() && Pack(file_.Location(), work, PackMode::Append);
  }

  bool Pack(const Path& archive, const WorkDirectory& work, PackMode mode) {
    if (!archives_.PackDirectory(archive, work, convertTo_, mode)) return false;
    // The old date must be read before file_ is refreshed from the new archive. Failing to set it
    // is only logged, and the packing still counts.
    if (setup_.KeepArchiveDate && !SetFileTimeOf(archive, file_.Entry().Time)) {
      Say("Msg  Unable to keep the date of " + archive.Name(), '?');
    }
    file_.RefreshImportInfo(archive);
    return true;
  }

  // Nothing was unpacked, so the archive has no description of its own.
  void AddMissingDiz() {
    if (!type_.IsConfigured() || !echo_.Has(EchoOption::CreateFileIdDiz)) return;
    if (IsLocked()) return context_.Say('#', "Msg  Not adding FILE_ID.DIZ to AV protected archive");
    // In the modes that lead here convertTo_ is still 0, and Pack needs an archiver number.
    convertTo_ = type_.Archiver;
    const std::optional<WorkDirectory> work = archives_.MakeTempDir();
    if (work && archives_.WriteFileIdDiz(*work, tic_.Ldesc, tic_.Desc) && AddToArchive(*work)) {
      context_.Say('#', "Msg  New FILE_ID.DIZ file created");
    }
  }

  TicContext& context_;
  Archives& archives_;
  const GORVANcfg& setup_;
  const FileMGRrec& echo_;
  TICrec& tic_;
  // Remembered from the start because TakeDiz fills in the long description, after which the TIC
  // no longer shows whether it came with one. It is initialized from tic_, so it must be declared
  // after it.
  const bool hadLongDesc_ = !tic_.Ldesc.empty();
  const bool virusScan_;
  ImportFile& file_;
  // The archiver that is to pack the file; 0 while there is no need.
  int convertTo_;
  ArchiveType type_;
  // The file is no archive, and becomes the only member of one.
  bool packNew_ = false;
};

std::optional<Banner> ExpandBanner(TicContext& context, const Arrival& arrival, const ImportFile& file) {
  const FileMGRrec& echo = arrival.Echo;
  // A negative index falls back to address 0.
  const int aka = std::max<int>(echo.AkaIndex, 0);
  TemplateEngine engine(context.Station, context.Time());
  const TemplateResult opened =
      engine.OpenTemplate(echo.Banner, {.AkaIndex = aka, .Address = context.Setup().Aka(aka)});
  if (opened != TemplateResult::Opened) {
    context.Say('!', Concat(TemplateErrorText(opened), ": ", echo.Banner), TicContext::kDetailLevel);
    return std::nullopt;
  }
  // A copy, so that the banner can show the file's present name, size, date and CRC, which a
  // conversion may have changed, while the arrival's TIC keeps its own.
  TICrec described = arrival.Tic;
  described.File = file.Entry().Name;
  described.Size = file.Entry().Size;
  described.FileDate = file.Entry().Time;
  described.Crc = HexLong(file.Crc());
  // The record has to be in place before the template is written out below, or its text could not
  // describe this file.
  engine.Context().CurrentFile = FileReportRecord(described, echo);

  Banner banner{.Name = echo.Banner.Str(), .OverridesAv = echo.Has(EchoOption::ChangeAvArchives)};
  TemplateWriter(engine, [&](std::string_view piece) { banner.Lines.emplace_back(piece); }).WriteAll();
  // Asked after the template has run. If it wants no output, the lines gathered so far are
  // dropped.
  if (engine.NoMsgOutput()) return std::nullopt;
  return banner;
}

}  // namespace

StageResult RunArchiveStage(TicContext& context, Arrival& arrival, const ImportOptions& options, ImportFile& file) {
  return ArchiveStage(context, arrival, options, file).Run();
}

void AddEchoBanner(TicContext& context, const Arrival& arrival, ImportFile& file) {
  if (arrival.Echo.Banner.empty()) return;
  // The archive stage may have changed the type, so it is detected here again. A type without an
  // archiver gets no banner.
  const ArchiveType type = context.Archivers.DetectArchiveType(file.Location());
  const std::optional<Banner> banner = type.IsConfigured() ? ExpandBanner(context, arrival, file) : std::nullopt;
  // The place is settled before the location and date are read, and a refusal there leaves the
  // archive as it is.
  if (banner && file.PlaceForChange() &&
      context.Archivers.AddBanner(type, file.Location(), file.Entry().Time, *banner)) {
    file.RefreshImportInfo(file.Location());
  }
}

}  // namespace gorvan
