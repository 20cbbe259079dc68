/*
 * Decides what becomes of one TIC and its file. ValidateTic runs a chain of checks that stops at
 * the first one to fail, and the Verdict carries the result, an error text and warnings. The
 * checks also complete the Arrival on the way: CheckEcho fills in the echo, CheckFile the file
 * found, and name, date, size and CRC in the TIC are brought in line with the file on disk. Later
 * checks depend on this, so their order matters. Some act as well as ask: an echo, a link or a
 * directory may be created and files renamed.
 */
#include "fileecho/tic/tic_validator.h"

#include <algorithm>

#include "config/gvn_setup.h"
#include "fileecho/tic/file_names.h"
#include "fileecho/tic/left_behind.h"
#include "fileecho/tic/local_tic.h"
#include "fileecho/tic/new_echo.h"
#include "shared/files/file_crc.h"
#include "shared/files/file_operations.h"
#include "shared/kilobytes.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Room that must be left besides the file, however low the setup's minimum.
constexpr std::int64_t kLeastSpareBytes = 100 * 1024;

// SplitFileName gives the extension with its dot, so one is put before the archiver's. Archivers
// without an extension are skipped, or a name ending in a bare dot would match them.
bool HasArchiverExtension(const GORVANcfg& setup, std::string_view name) {
  const std::string extension = SplitFileName(name).Extension;
  const auto& archivers = setup.ExternalPrograms.Archivers;
  return std::any_of(archivers.begin(), archivers.end(), [&](const ArcRecord& archiver) {
    return !archiver.Extension.empty() && EqualsNoCase(extension, Concat('.', archiver.Extension));
  });
}

// Each check is true when the next may follow; otherwise it has set the verdict.
class TicValidator {
 public:
  TicValidator(TicContext& context, Arrival& arrival, const std::string& ticDir, TicSource source)
      : context_(context),
        counters_(context.Counters),
        arrival_(arrival),
        tic_(arrival.Tic),
        ticDir_(ticDir),
        released_(source == TicSource::PreRelease) {}

  Verdict Validate() && {
    // The sender is checked before the echo may be created, and the size before the CRC, so that a
    // file which is too short ends as Incomplete and not as a bad TIC.
    if (CheckAddressee() && CheckSender() && CheckEcho() && CheckFile() && CheckSize() && CheckRights() && CheckCrc() &&
        CheckDestination()) {
      CheckDupe();
    }
    return std::move(verdict_);
  }

 private:
  bool IsFromLink() const { return !tic_.Hatch && !released_; }

  // Returns false so that a check can write "condition || End(...)": the verdict is set only when
  // the condition fails, and the chain stops.
  bool End(TicResult result, std::string errorText = {}) {
    verdict_.Result = result;
    verdict_.ErrorText = std::move(errorText);
    return false;
  }
  bool Refuse(std::string errorText) { return End(TicResult::Refused, std::move(errorText)); }
  bool RefuseAsBad(std::string errorText) {
    ++counters_.BadTics;
    return Refuse(std::move(errorText));
  }

  bool CheckAddressee() {
    return tic_.To.Zone == 0 || context_.Station.IsOwnAddress(tic_.To) || End(TicResult::NotForUs);
  }

  // Nothing is looked for or changed before this has passed: anyone can write a From or a Hatch line.
  bool CheckSender() {
    if (released_) return true;
    if (tic_.Hatch) {
      // A Hatch line counts only with the value that HatchCheckValue gives for this setup.
      return tic_.HatchSec == HatchCheckValue(context_.Setup()) ||
             RefuseAsBad(Concat("File not hatched by local system: '", tic_.File, "'"));
    }
    const StoredNode sender = context_.Station.FindNode(tic_.From);
    if (!sender.NodeFound()) return RefuseAsBad("Undefined node : " + AddressOrText(tic_.From, tic_.FromText));
    if (sender.Inactive) return Refuse("System is inactive, not accepting files");
    if (!EqualsNoCase(tic_.Pw, sender.EchoPassword)) {
      return RefuseAsBad("Invalid password '***' from : " + AddressToStr(tic_.From));
    }
    // Stays false for hatched and released files, which have returned above; these cannot create
    // an echo.
    mayAutoAdd_ = sender.AllowAutoAdd || IsUplink(context_.Setup(), tic_.From);
    return true;
  }

  bool CheckEcho() {
    std::optional<StoredEcho> echo = context_.Station.FindFileArea(tic_.Area);
    if (!echo && mayAutoAdd_ && !tic_.Area.empty()) echo = AutoAddFileEcho(context_, tic_);
    if (echo) {
      arrival_.Echo = *echo;
      return true;
    }
    ++counters_.UnknownAreaTics;
    std::string errorText = Concat("Undefined area: '", tic_.Area, "'");
    if (IsFromLink() && !mayAutoAdd_) {
      errorText += Concat(", ", AddressToStr(tic_.From), " not allowed to auto-add fileechos");
    }
    return Refuse(std::move(errorText));
  }

  bool CheckFile() {
    const TicDirectories& dirs = context_.Dirs;
    if ((tic_.Hatch && ticDir_ == dirs.AuxSearch1) || ticDir_ == dirs.AuxSearch2) tic_.Pth = ticDir_;
    const std::optional<DirEntry> file = IsEchoFileName(tic_.File) ? FindTicFile() : std::nullopt;
    // Asked before the missing file, because a failed swap also gives no file. The TIC then ends
    // as Incomplete and is not refused as bad.
    if (swapFailed_) return End(TicResult::Incomplete);
    if (!file) return RefuseAsBad(Concat("File missing: '", tic_.Pth, tic_.File, "'"));
    arrival_.Found = *file;
    // From here on the name is spelled as on disk, so later comparisons with it must ignore case.
    tic_.File = file->Name;
    tic_.FileDate = file->Time;
    return true;
  }

  std::vector<std::string> SearchPath() const {
    // A hatched file is looked for in its own directory alone, or in the current one when the TIC
    // names none.
    if (tic_.Hatch) return {tic_.Pth.empty() ? CurrentDirectory() : context_.Station.HostDirectory(tic_.Pth)};
    const TicDirectories& dirs = context_.Dirs;
    return {ticDir_, dirs.Inbound, dirs.AuxSearch1, dirs.AuxSearch2, dirs.SecondInbound, dirs.Rcvd};
  }

  std::optional<DirEntry> FindTicFile() {
    // A file that has waited for its day is not held back because another of its name has come on that day.
    if (released_) return context_.Files.Find(ticDir_, tic_.File);
    for (const std::string& directory : SearchPath()) {
      if (directory.empty()) continue;
      if (const std::optional<DirEntry> file = context_.Files.Find(directory, tic_.File)) {
        // The first directory that has the name decides. If the name has been taken before, the
        // search ends without a file, even when a later directory holds another one.
        return context_.SkipList.Take(file->Name) ? LatestVariant(*file) : std::nullopt;
      }
    }
    return std::nullopt;
  }

  // A mailer that finds FILE.ZIP in its way calls the new file FILE.ZI1, and the next FILE.ZI2. The last one gets the
  // real name, unless that has the announced file already, as after a run that swapped them and was cut short.
  std::optional<DirEntry> LatestVariant(const DirEntry& file) {
    if (!HasArchiverExtension(context_.Setup(), file.Name)) return file;
    std::optional<DirEntry> latest;
    std::string name = file.Name;
    // Stops at the first gap: with FILE.ZI1 and FILE.ZI2 present and no FILE.ZI3, the latest is
    // FILE.ZI2. The name has an extension here, as the test above has passed, so the last
    // character is part of it.
    for (name.back() = '1'; name.back() <= '9'; ++name.back()) {
      std::optional<DirEntry> variant = context_.Files.Find(file.Location.Directory(), name);
      if (!variant) break;
      latest = std::move(variant);
    }
    // The CRC, which means reading the file, is worked out only when there is a variant. Two names
    // for the same file need no swap.
    if (!latest || CrcTextOf(file) == tic_.Crc || IsSameFile(file.Location, latest->Location)) return file;
    if (!SwapWithVariant(file.Location, latest->Location)) {
      swapFailed_ = true;
      return std::nullopt;
    }
    // Looked up again, since the size and time in the old entry are those of the file that has
    // just lost this name.
    return FindEntry(file.Location);
  }

  // The announced file keeps a name that a later run finds it by, whenever this stops: the real name is replaced in one
  // step, and the older file has a second name before it loses that one, which a later run gives back to the variant's
  // name. False when nothing has changed.
  bool SwapWithVariant(const Path& real, const Path& variant) const {
    std::optional<Path> parked;
    // Tries one parking name after another while they are taken; a different error gives up before
    // anything has been renamed.
    for (int number = 0; !parked; ++number) {
      const Path name = ParkingNameFor(variant, number);
      const IoResult linked = LinkOrCopyFileTo(real, name, IfTaken::Fail);
      if (linked) {
        parked = name;
      } else if (!linked.IsNameTaken()) {
        context_.Say('?', Concat("Msg  Unable to give ", variant.Name(), " the name ", real.Name(), ", trying later"));
        return false;
      }
    }
    if (!RenameReplacing(variant, real)) {
      // The real name still belongs to the older file, so its second name can go.
      DiscardFile(*parked);
      context_.Say('?', Concat("Msg  Unable to give ", variant.Name(), " the name ", real.Name(), ", trying later"));
      return false;
    }
    if (!RenameFileIO(*parked, variant)) {
      context_.Say('?', Concat("Msg  Unable to rename '", parked->Name(), "' to ", variant.Name()));
      context_.Files.Forget();
    }
    // True even if the last rename failed: the announced file has its real name by then, and the
    // older one keeps its parking name.
    return true;
  }

  std::string CrcTextOf(const DirEntry& file) const { return HexLong(FileCrc32(file.Location, context_.Time())); }

  bool CheckSize() {
    // Only a file smaller than announced is held back. A larger one passes, and the TIC takes over
    // its real size.
    if (context_.Switches.DoSizeCheck && arrival_.Found.Size < tic_.Size) return End(TicResult::Incomplete);
    tic_.Size = arrival_.Found.Size;
    return true;
  }

  // Stands after the search for the file because NodeMaySendInArea may link the sender to the echo
  // and save that. Hatched and released files skip it and so add no link.
  bool CheckRights() {
    return !IsFromLink() || NodeMaySendInArea(context_, tic_.From, arrival_.Echo) ||
           RefuseAsBad(Concat(AddressToStr(tic_.From), " is not allowed to send files in: ", arrival_.Echo.Tag));
  }

  bool CheckCrc() {
    std::string crc = CrcTextOf(arrival_.Found);
    if (crc == tic_.Crc) return true;
    // A wrong CRC refuses the file only when the check is on and the TIC states one. Otherwise the
    // real CRC replaces it, with a warning.
    if (context_.Switches.DoCrcCheck && !tic_.Crc.empty()) {
      return RefuseAsBad(Concat("CRC check failed: '", tic_.File, "'"));
    }
    verdict_.Warnings.emplace_back("Crc recalculated");
    tic_.Crc = std::move(crc);
    return true;
  }

  bool CheckDestination() {
    const bool passThru = arrival_.Echo.Has(EchoOption::PassThru);
    if (passThru && context_.Dirs.Queue.empty()) return Refuse("No Queue directory defined for pass through areas");
    const std::string destination =
        passThru ? context_.Dirs.Queue : context_.Station.HostDirectory(arrival_.Echo.DestDir);
    // The current directory, which an empty name would mean, is often that of the configuration.
    if (destination.empty()) return Refuse("Invalid destination directory : ''");

    const Path directory = Path::Exact(destination);
    std::optional<DiskSpace> space = DiskFreeIn(directory);
    // The directory is made only when its free space could not be told, and the space is then
    // asked for once more.
    if (!space && MakeDirPath(directory)) {
      verdict_.Warnings.emplace_back("Created missing destination directory");
      space = DiskFreeIn(directory);
    }
    if (space) {
      const std::int64_t needed = BytesNeeded();
      // Zero both free and in total is taken as a size that is not known, and does not refuse the
      // file.
      if (context_.Switches.NoSpaceChk || (space->Free == 0 && space->Total == 0) || space->Free >= needed) return true;
      // Adding 1023 shows a part of a kilobyte as a whole one: 102401 bytes needed appear as 101
      // KB.
      return Refuse(Concat("Insufficient disk space on destination drive: '", destination, "' (",
                           WholeKilobytes(space->Free), " KB free, ", WholeKilobytes(needed + 1023), " KB needed)"));
    }
    // The trailing slashes are removed so that an entry which is not a directory is found under
    // this name too. It only chooses between the two error texts.
    const bool isOtherEntry = NameExists(Path::Exact(std::string(TrimmedRightView(destination, {'/'}))));
    return Refuse(
        Concat(isOtherEntry ? "Invalid destination directory : '" : "Invalid destination drive : '", destination, "'"));
  }

  // The file and what must stay free beside it.
  std::int64_t BytesNeeded() const {
    // With a minimum of 50 KB the spare room is still 102400 bytes, so a file of 5000 bytes needs
    // 107400. With 500 KB it is 512000, and the file needs 517000. The minimum is widened to 64
    // bits before it is multiplied.
    return arrival_.Found.Size + std::max(std::int64_t{context_.Setup().MinFreeKB} * 1024, kLeastSpareBytes);
  }

  void CheckDupe() {
    // Set even when the duplicate is let through, so that the caller can tell. Released files are
    // not looked up.
    verdict_.IsDupe = !released_ && context_.Dupes.IsFileDupe(context_.Dupes.KeyOf(tic_));
    // Refused only when both the run's switch and the echo ask for it. A file that replaces its
    // own name may come again.
    if (verdict_.IsDupe && context_.Switches.DoDupeCheck && arrival_.Echo.Has(EchoOption::DupeCheck) &&
        !EqualsNoCase(tic_.Replaces, tic_.File)) {
      ++counters_.DupeFiles;
      End(TicResult::Duplicate, Concat("Duplicate file: '", tic_.File, "'"));
    }
  }

  TicContext& context_;
  RunCounters& counters_;
  Arrival& arrival_;
  TICrec& tic_;
  const std::string& ticDir_;
  const bool released_;
  bool mayAutoAdd_ = false;
  // The file could not take its announced name now.
  bool swapFailed_ = false;
  Verdict verdict_;
};

}  // namespace

Verdict ValidateTic(TicContext& context, Arrival& arrival, const std::string& ticDir, TicSource source) {
  return TicValidator(context, arrival, ticDir, source).Validate();
}

bool IsUplink(const GORVANcfg& setup, const netaddress& address) {
  return std::any_of(setup.Uplinks.begin(), setup.Uplinks.end(),
                     [&](const UplinkRec& uplink) { return uplink.Address == address; });
}

// More than a question: in an open echo it gives the system the right to send, changing the
// caller's echo and saving it.
bool NodeMaySendInArea(TicContext& context, const netaddress& address, StoredEcho& echo) {
  const std::optional<LinkFlags> linked = FindExport(echo.Links, address);
  if (linked && linked->Has(LinkFlag::ReceiveFiles)) return true;
  // A secure echo, or one whose RaidUpload is 0, takes files only from systems that already have
  // the flag.
  if (echo.Has(EchoOption::Secure) || echo.Raid.RaidUpload == 0) return false;

  // A system that is linked keeps its flags and gains ReceiveFiles. A new one also gets SendFiles,
  // unless RaidNoSend is set.
  LinkFlags flags = linked.value_or(echo.Raid.RaidNoSend ? LinkFlags{} : LinkFlags{LinkFlag::SendFiles});
  flags.Set(LinkFlag::ReceiveFiles);
  AddExport(echo.Links, address, flags);
  // A failed save is only logged. The link is in the caller's echo by now, so this file is still
  // accepted.
  if (const IoResult saved = context.Station.SaveCurrentFileArea(echo); !saved) {
    context.Say('?', "Msg  " + UnableText("save fileecho " + echo.Tag.Str(), saved));
  }
  return true;
}

}  // namespace gorvan
