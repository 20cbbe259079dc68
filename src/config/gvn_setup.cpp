/*
 * Reads, checks and writes a setup record whose bytes in memory are its bytes on disk, and turns
 * it into the form a run works with. TSetupFile moves the raw record and remembers what the last
 * Load met, from which SetupFileRefusal makes its message. LoadSetupRecord goes through
 * ReadCurrentRecord, which throws unless the version is current, and then fills the gaps in its
 * own copy. SaveSetupRecord undoes one of those steps, the filled AKAs; the other defaults are
 * stored as they stand in the record.
 */
#include "config/gvn_setup.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "config/setup_defaults.h"
#include "config/setup_upgrade.h"
#include "shared/environment.h"
#include "shared/fatal_error.h"
#include "shared/files/directory.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

constexpr int kDefaultDescWidth = 45;
constexpr std::uint8_t kMinSpoolKeepDays = 5;
constexpr std::uint8_t kDefaultResendDays = 2;
constexpr std::uint8_t kDefaultMaxResends = 3;

// SetupFileRefusal has no text for slVersionTooNew, but Load keeps such a record in Setup, so the
// version test catches a record that is too new as well as one that is too old.
GORVANcfg ReadCurrentRecord(std::string_view systemDir) {
  TSetupFile file;
  const TSetupLoadResult result = file.Load(SetupFileIn(systemDir));
  if (std::optional<std::string> refusal = SetupFileRefusal(systemDir, file, result)) throw FatalError(*refusal);
  if (file.Setup.Version != GORVANcfg::kCurrentVersion) {
    throw FatalError("setup.gvn contains incorrect version identifier.\nPlease run GSETUP to correct the problem.");
  }
  return file.Setup;
}

// Changes characters in place, so the lengths stay as they are. A path field that is not listed
// here keeps its backslashes.
void TurnSeparators(GORVANcfg& s) {
  const auto turn = [](auto&... paths) {
    for (std::span<char> text : {paths.Characters()...}) std::replace(text.begin(), text.end(), '\\', '/');
  };
  turn(s.AuxPath1, s.NetmailPath, s.MsgBasePath, s.InboundPath, s.LogFile, s.AuxPath306, s.OutboundPath, s.QueuePath,
       s.TicPath, s.AliasFile, s.ReportFlagFile, s.RcvdPath, s.UtilLogFile, s.BadTicPath, s.AreaMgrLogFile,
       s.MailerQueuePath, s.NetmailOutPath, s.SecondInboundPath, s.AuxPath1155, s.Internet.ClientPath,
       s.Internet.ClientOutPath, s.Internet.SentFilesPath, s.SentMailArea.BasePath, s.RcvdMailArea.BasePath,
       s.TicAuxPath2, s.BadMailArea.BasePath, s.UplinkListPath, s.EchoTossLog, s.TempPath, s.TemplatePath,
       s.AuxPath15958, s.BillPath, s.DupeTicPath, s.UnwantedFilesList, s.BillTextPath, s.AddFilesList,
       s.NetmailFlagFile);
}

// A text that the field would cut is not stored: half a directory's name is another directory.
template <std::size_t N>
void FillIfEmpty(ShortString<N>& field, std::string_view text) {
  if (field.empty() && !text.empty() && text.size() <= N) field = text;
}

bool HasOneMailDirectory(pop_style client) {
  return client == pop_style::pop_nettamer || client == pop_style::pop_uucp || client == pop_style::pop_soup ||
         client == pop_style::pop_eudora;
}

void CompleteInternet(InternetRec& internet) {
  // A value under the minimum gets the default and is not raised to the minimum: 0 and 4 both
  // become kDefaultSpoolKeepDays.
  if (internet.SpoolKeepDays < kMinSpoolKeepDays) internet.SpoolKeepDays = kDefaultSpoolKeepDays;
  // Overwrites even a configured outgoing path, unlike the steps around it, which replace empty or
  // too small values.
  if (HasOneMailDirectory(internet.ClientKind)) internet.ClientOutPath = internet.ClientPath;
  FillIfEmpty(internet.OutExtension, internet.InExtension);
  if (internet.ResendDays == 0) internet.ResendDays = kDefaultResendDays;
  if (internet.MaxResends == 0) internet.MaxResends = kDefaultMaxResends;
}

// Skips element 0, so the loops that fill and clear AKAs leave the first address alone.
std::span<netaddress> AkasOf(GORVANcfg& setup) { return std::span(setup.Addresses).subspan(1); }

void CompleteAddresses(GORVANcfg& setup) {
  for (netaddress& aka : AkasOf(setup)) {
    // Zone 0 marks an unused AKA. SaveSetupRecord finds the filled ones again by their equality
    // with the main address.
    if (aka.Zone == 0) aka = setup.MainAddress();
  }
  setup.PointAddress = setup.MainAddress();
  setup.PointAddress.Point = setup.PointNumber;
}

// TZUTC counts hours times 100. The text of TZ is left to the system: it counts westwards, or only names a region.
void TakeUtcOffsetFromEnvironment(GORVANcfg& setup, const Clock& clock) {
  if (const std::string tzutc = GetEnv("TZUTC"); !tzutc.empty()) {
    // Integer division drops the minutes: -500 gives -5, and 530 gives 5.
    setup.UtcOffset = static_cast<std::int16_t>(ValInt(tzutc) / 100);
  } else if (!GetEnv("TZ").empty()) {
    // The cast cuts towards zero, so an offset of -3:30 gives -3. With neither variable set, the
    // stored offset stays.
    const auto hours = std::chrono::duration_cast<std::chrono::hours>(LocalUtcOffset(clock));
    setup.UtcOffset = static_cast<std::int16_t>(hours.count());
  }
}

}  // namespace

TSetupLoadResult TSetupFile::Load(const Path& file) {
  // Everything is reset before the file is opened, so a failed Load leaves nothing of an earlier
  // one behind.
  loaded_ = false;
  fileName_ = file.Text();
  Setup = {};
  fileSize_ = 0;

  const Result<File> opened = File::Open(file, OpenMode::ReadDenyWrite);
  openError_ = opened.Error();
  if (!opened) return opened.Error().IsMissing() ? TSetupLoadResult::slFileNotFound : TSetupLoadResult::slFileError;
  fileSize_ = opened->Size();
  // One byte more than a record shows a file that is too long.
  const std::string image = *opened->ReadUpTo(0, sizeof Setup + 1);
  if (image.size() != sizeof Setup) return TSetupLoadResult::slCorrupt;

  Setup = RecordFrom<GORVANcfg>(image);
  // Returns before loaded_ is set: NeedsUpgrade then says no and Upgrade does nothing, so a newer
  // record is not stamped with an older version.
  if (Setup.Version > GORVANcfg::kCurrentVersion) return TSetupLoadResult::slVersionTooNew;
  loaded_ = true;
  return TSetupLoadResult::slOK;
}

IoResult TSetupFile::Save(const Path& file) {
  fileName_ = file.Text();
  const Path directory = Path::Exact(file.Directory());
  // A bare file name has no directory to make. errno is taken at once, before another call can
  // change it.
  if (!directory.Text().empty() && !MakeDirPath(directory)) return IoResult::FromSystemError(errno).In(directory);
  return ReplaceFile(file, BytesOf(Setup), Durability::Synced);
}

void TSetupFile::Upgrade() {
  if (!loaded_) return;
  // The upgrade starts from the stored version, so the stamp that replaces it has to come last.
  UpgradeFromVersion(Setup, Setup.Version);
  StampAsCurrent(Setup);
}

Path SetupFileIn(std::string_view systemDir) { return JoinPath(systemDir, kSetupFileName); }

std::optional<std::string> SetupFileRefusal(std::string_view systemDir, const TSetupFile& file,
                                            TSetupLoadResult result) {
  const std::string name = JoinPath(systemDir, kSetupFileName);
  if (result == TSetupLoadResult::slFileNotFound) {
    return Concat("File not found : '", name, "'\n", ConfigDirSearchText());
  }
  if (result == TSetupLoadResult::slFileError) {
    return Concat("Unable to open : '", name, "': ", MoveErrorText(file.OpenError()));
  }
  if (result == TSetupLoadResult::slCorrupt) {
    return Concat("SETUP file is corrupt, or incorrect version: '", file.FileName(), "' holds ", file.FileSize(),
                  " bytes, where a setup record has ", sizeof(GORVANcfg));
  }
  // Reached for slOK and slVersionTooNew; a caller has to test the version itself.
  return std::nullopt;
}

GORVANcfg LoadSetupRecord(std::string_view systemDir, const Clock& clock) {
  GORVANcfg setup = ReadCurrentRecord(systemDir);
  // Done before the gaps are filled, so the system directory that may go into UplinkListPath is
  // not changed by it.
  TurnSeparators(setup);
  FillIfEmpty(setup.NetmailOutPath, setup.NetmailPath);
  FillIfEmpty(setup.UplinkListPath, AsDirectory(systemDir));
  FillIfEmpty(setup.FileRequest.InternetReportTemplate, setup.FileRequest.ReportTemplate);
  if (setup.MaxConnected == 0) setup.MaxConnected = kDefaultMaxConnected;
  CompleteInternet(setup.Internet);
  CompleteAddresses(setup);
  TakeUtcOffsetFromEnvironment(setup, clock);
  return setup;
}

IoResult SaveSetupRecord(std::string_view systemDir, const GORVANcfg& setup) {
  TSetupFile file;
  file.Setup = setup;
  for (netaddress& aka : AkasOf(file.Setup)) {
    // Works on the copy in file, so the caller's record keeps its filled AKAs.
    if (aka == setup.MainAddress()) aka = {};
  }
  return file.Save(SetupFileIn(systemDir));
}

// A stored width of 0 means that none is configured, and gives 45.
int DescriptionWidth(const GORVANcfg& setup) { return setup.DescWidth != 0 ? setup.DescWidth : kDefaultDescWidth; }

// With ten archivers, type 11 is the self-extracting one. The result can point into setup, which
// must then outlive it.
std::string_view ArchiveExtension(const GORVANcfg& setup, int archiveType) {
  if (archiveType == kSelfExtractingArchive) return "EXE";
  const ArcRecord* archiver = setup.Archiver(archiveType);
  return archiver != nullptr ? archiver->Extension.View() : std::string_view();
}

// Anything but "LHA", an empty extension included, gives "LHA".
std::string_view AlternateExtension(const GORVANcfg& setup) {
  return ArchiveExtension(setup, kLhaArchiver) == "LHA" ? "LZH" : "LHA";
}

}  // namespace gorvan
