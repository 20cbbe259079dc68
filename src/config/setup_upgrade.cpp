/*
 * Brings an older setup record up to the present layout in place, by running in rising order the
 * steps that are newer than its version. A step gives new fields a value, empties fields or moves
 * bytes that an older layout kept elsewhere. Old values are read by their byte offset in the
 * record, through OldField and Region. A step expects the record as the steps before it left it,
 * so their order matters.
 */
#include "config/setup_upgrade.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "config/setup_defaults.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Bytes of the record that no one field of the present layout covers.
struct Region {
  // Counted in bytes from the start of the record, as is the offset of an OldField.
  std::size_t Offset;
  std::size_t Size;
};

// Where an older layout kept a value.
template <StoredRecord T>
struct OldField {
  std::size_t Offset;

  // Gives a copy, which stays good when the record is changed afterwards.
  T In(const GORVANcfg& setup) const { return RecordFrom<T>(BytesOf(setup), Offset); }
};

// Before version 7: the address table, and two blocks that have since moved up.
constexpr Region kOldAddresses = {9477, 21 * sizeof(netaddress)};
constexpr Region kFreedByAddresses = {9477, 165};
constexpr Region kOldUplinkBlock = {12714, 1916};
// 534 bytes are six ArcRec of 89.
constexpr Region kOldArchiverBlock = {11824, 534};
// 11824 + 610 = 12434, so the clearing ends just before the place that the built-in archivers move
// to.
constexpr Region kFreedByBlocks = {11824, 610};

// Before version 8: the external programs.
struct ArcRec {
  ShortString<12> PackProgram;
  ShortString<20> AddSwitches;
  ShortString<12> UnpackProgram;
  ShortString<20> ExtractSwitches;
  ShortString<20> CommentSwitches;
};
// The offsets below count on this size: 13 + 21 + 13 + 21 + 21, as a ShortString takes one byte
// more than its capacity.
static_assert(sizeof(ArcRec) == 89);

constexpr std::size_t kBuiltInCount = 6;
constexpr std::size_t kCustomCount = ExternalProgramRec::kArchiverCount - kBuiltInCount;
// Where ToVersion7 puts them, so ToVersion8 finds them here whether or not that step had to run.
constexpr OldField<std::array<ArcRec, kBuiltInCount>> kBuiltInArchivers = {12434};
constexpr OldField<std::array<ArcRec, kCustomCount>> kCustomArchivers = {16218};
constexpr OldField<std::array<ShortString<29>, kCustomCount>> kCustomSignatures = {16574};
constexpr OldField<std::array<ShortString<3>, kCustomCount>> kCustomExtensions = {16694};
constexpr OldField<ShortString<12>> kUnpacker = {16960};
constexpr OldField<ShortString<128>> kUnpackerParams = {16973};
constexpr OldField<ShortString<12>> kScanner = {15233};
constexpr OldField<ShortString<50>> kScannerParams = {15246};
constexpr OldField<ShortString<12>> kNonArchiveProgram = {15585};
constexpr OldField<ShortString<128>> kNonArchiveParams = {15702};
constexpr OldField<ShortString<60>> kEditor = {15897};
constexpr Region kNewInVersion8 = {1469, 8000};

// Before version 15.
constexpr OldField<ShortString<60>> kDBridgeQueue = {15297};

void Clear(GORVANcfg& setup, Region region) {
  std::fill_n(WritableBytesOf(setup).begin() + region.Offset, region.Size, '\0');
}

void Copy(const GORVANcfg& old, Region from, GORVANcfg& setup, std::size_t to) {
  // The two records must be separate objects, since this copy does not allow for overlapping
  // bytes. The caller sees to it that the region fits behind `to`.
  BytesOf(old).copy(&WritableBytesOf(setup)[to], from.Size, from.Offset);
}

template <typename Change>
void ChangeArchivers(GORVANcfg& setup, Change change) {
  for (ExternalProgramRec* programs : {&setup.ExternalPrograms, &setup.ExternalPrograms2}) {
    std::for_each(programs->Archivers.begin(), programs->Archivers.end(), change);
  }
}

void ToVersion2(GORVANcfg& setup) {
  setup.AuxPath1 = "";
  setup.AuxText15421 = "";
  setup.AuxBytes15446 = {};
}

void ToVersion3(GORVANcfg& setup) {
  setup.CollapseEmptyLines = false;
  setup.PackLocalNetmail = false;
  setup.PostOption = false;
  setup.AuxByte16091 = {};
  setup.MinFreeKB = kDefaultMinFreeKB;
}

void ToVersion7(GORVANcfg& setup) {
  // The moves need an untouched source. The archivers go to 12434 up to 12967, over the start of
  // the old uplink block at 12714, which would be damaged if it were read from the same record
  // later.
  const GORVANcfg old = setup;
  setup.MaxConnected = kDefaultMaxConnected;
  setup.ReportMissingAttach = true;

  // Emptied first, so that nothing old remains in any part of the table that the copied bytes do
  // not reach.
  setup.Addresses = {};
  Copy(old, kOldAddresses, setup, offsetof(GORVANcfg, Addresses));
  Clear(setup, kFreedByAddresses);

  Copy(old, kOldUplinkBlock, setup, offsetof(GORVANcfg, Uplinks));
  Copy(old, kOldArchiverBlock, setup, kBuiltInArchivers.Offset);
  Clear(setup, kFreedByBlocks);
}

// Leaves the extension and the signature alone. For a built-in archiver those of the default
// remain; for a custom one the caller sets them.
void TakeCommands(const ArcRec& old, ArcRecord& archiver) {
  archiver.PackProgram = old.PackProgram;
  archiver.UnpackProgram = old.UnpackProgram;
  archiver.AddSwitches = old.AddSwitches;
  archiver.ExtractSwitches = old.ExtractSwitches;
  archiver.CommentSwitches = old.CommentSwitches;
}

// An archiver that the operator never defined keeps its default.
void TakeArchivers(const GORVANcfg& old, ExternalProgramRec& programs) {
  const auto builtIn = kBuiltInArchivers.In(old);
  for (std::size_t i = 0; i < kBuiltInCount; ++i) {
    // The name of the pack program alone decides whether an archiver counts as defined. Switches
    // without it are dropped.
    if (!builtIn[i].PackProgram.empty()) TakeCommands(builtIn[i], programs.Archivers[i]);
  }

  const auto custom = kCustomArchivers.In(old);
  const auto extensions = kCustomExtensions.In(old);
  const auto signatures = kCustomSignatures.In(old);
  for (std::size_t i = 0; i < kCustomCount; ++i) {
    if (custom[i].PackProgram.empty()) continue;
    // Custom archivers start at slot 6, so one that is defined replaces the default of its slot.
    ArcRecord& archiver = programs.Archivers[kBuiltInCount + i];
    TakeCommands(custom[i], archiver);
    archiver.Extension = extensions[i].View();
    archiver.Signature = signatures[i].View();
  }
}

ProgramRec Program(std::string_view name, std::string_view params) {
  return {ShortString<60>(name), ShortString<128>(params)};
}

void ToVersion8(GORVANcfg& setup) {
  const GORVANcfg old = setup;
  // Clearing has to come before the defaults are set, or it would wipe those that lie in the
  // region. The old values are read from the copy.
  Clear(setup, kNewInVersion8);
  SetDefaultArchivers(setup);

  ExternalProgramRec& programs = setup.ExternalPrograms;
  TakeArchivers(old, programs);
  programs.UnknownUnpacker = Program(kUnpacker.In(old), kUnpackerParams.In(old));
  programs.VirusScanner = Program(kScanner.In(old), kScannerParams.In(old));
  programs.NonArchiveProgram = Program(kNonArchiveProgram.In(old), kNonArchiveParams.In(old));
  programs.EditorProgram = kEditor.In(old).View();

  // The older record had one set of programs. Its archiver commands go to the first set only,
  // while the second keeps the defaults; these two programs are given to both.
  setup.ExternalPrograms2.UnknownUnpacker = programs.UnknownUnpacker;
  setup.ExternalPrograms2.NonArchiveProgram = programs.NonArchiveProgram;
}

void ToVersion9(GORVANcfg& setup) {
  ChangeArchivers(setup, [](ArcRecord& archiver) { archiver.SignatureOffset = 0; });
}

void ToVersion10(GORVANcfg& setup) {
  setup.UplinkRules = kDefaultUplinkRules;
  setup.Internet.SpoolKeepDays = kDefaultSpoolKeepDays;
}

// Both reports go on using the same template until one of the two settings is changed.
void ToVersion12(GORVANcfg& setup) { setup.FileRequest.InternetReportTemplate = setup.FileRequest.ReportTemplate; }

void ToVersion13(GORVANcfg& setup) {
  ChangeArchivers(setup, [](ArcRecord& archiver) { archiver.BundleExtractSwitches = ""; });
}

void ToVersion14(GORVANcfg& setup) {
  // Keeps the path of the main log up to its last backslash, so the new log lands beside it.
  setup.UtilLogFile = Concat(UpToNthLastChar(setup.LogFile, '\\', 1), "GVNUTIL.LOG");
}

// D'Bridge and T-Mail each had a queue directory of their own.
void ToVersion15(GORVANcfg& setup) {
  ShortString<60> queue;
  if (setup.MailerMode == MailerModeType::DBridgeMode) queue = kDBridgeQueue.In(setup);
  if (setup.MailerMode == MailerModeType::TMailMode) queue = setup.AuxText15836;
  // In any other mailer mode, or with no old queue set, the present path stays.
  if (!queue.empty()) setup.MailerQueuePath = queue.View();
  // Only now, since T-Mail's queue was read from it above.
  setup.AuxText15836 = "";
}

void ToVersion16(GORVANcfg& setup) {
  // Zone 0 marks an address that is not set. With zone 2 and point 5 the number becomes 5; with
  // zone 0 it stays as it was.
  if (setup.PointAddress.Zone != 0) setup.PointNumber = setup.PointAddress.Point;
}

void ToVersion17(GORVANcfg& setup) {
  setup.BadMailArea = {};
  setup.SentMailArea = {};
}

void ToVersion18(GORVANcfg& setup) { setup.AuxPath306 = ""; }

struct LayoutChange {
  // The first version that has the layout which Apply produces.
  int Version;
  void (*Apply)(GORVANcfg&);
};

// Must stay in rising order, as the loop below runs it from front to back. Versions without a
// step, such as 4 to 6 and 11, changed nothing that needs work here.
constexpr LayoutChange kLayoutChanges[] = {
    {2, ToVersion2},   {3, ToVersion3},   {7, ToVersion7},   {8, ToVersion8},   {9, ToVersion9},
    {10, ToVersion10}, {12, ToVersion12}, {13, ToVersion13}, {14, ToVersion14}, {15, ToVersion15},
    {16, ToVersion16}, {17, ToVersion17}, {18, ToVersion18},
};

}  // namespace

void UpgradeFromVersion(GORVANcfg& setup, int version) {
  for (const LayoutChange& change : kLayoutChanges) {
    // Compared with the version the record came with, which does not move along. From version 9
    // the steps 10 to 18 run, and from 18 none. The record is not stamped here.
    if (version < change.Version) change.Apply(setup);
  }
}

}  // namespace gorvan
