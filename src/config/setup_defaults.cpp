/*
 * Builds the setup record of a new installation from constants and a table of archivers.
 * DefaultSetup stamps the record, sets single fields and then has the helpers fill in names,
 * archivers and scanners. The archiver table serves two sets of programs, which share the
 * signatures and extensions but can differ in their commands. The upgrade of older records calls
 * SetDefaultArchivers as well, and then puts the operator's own commands over the result.
 */
#include "config/setup_defaults.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "shared/identity.h"

namespace gorvan {
namespace {

// This is 2^13 - 1, so the mask has its lowest 13 bits set.
constexpr std::int32_t kDefaultLogLevels = 8191;

// Five texts in a row: the compiler does not notice two that are swapped in the table.
struct Commands {
  std::string_view Pack, Unpack, Add, Extract, Comment;
};

struct DefaultArchiver {
  std::string_view Extension;
  std::uint16_t SignatureOffset;
  std::string_view Signature;
  Commands First;
  // A row with one group of commands gives it to both sets, as ARJ does. ZIP names two, so the
  // first set gets PKZIP and the second ZIP.
  Commands Second = First;
};

// clang-format off
constexpr DefaultArchiver kArchivers[] = {
    {"ARC", 0,  "1A",                   {"PKARC", "PKUNARC", "-a", "-x", "-x @1 <@2"}, {"ARC", "ARC", "a5", "xw", ""}},
    {"ARJ", 0,  "60 EA",                {"ARJ", "ARJ", "a", "e -c -y", "c @1 -z@2"}},
    {"LHA", 0,  "      2D 6C 68 35 2D", {"LHA", "LHA", "a /tm", "e /cm", ""}, {"LH32", "LH32", "a /i", "x /o", ""}},
    {"PAK", 0,  "1A 0A",                {"PAK", "PAK", "a /L /ST", "e /WA", "h @1 <@2"}},
    {"ZIP", 0,  "50 4B 03 04",          {"PKZIP", "PKUNZIP", "-a", "-o -ed", "-z @1 <@2"},
                                        {"ZIP", "UNZIP", "-9jk", "-ojC", "-z @1 <@2"}},
    {"SQZ", 0,  "48 4C 53 51 5A",       {"SQZ", "SQZ", "a", "e -o1", ""}},
    {"RAR", 0,  "52 61 72 21 1A 07 00", {"RAR", "RAR", "a -std -y -r", "x -std -y", "c @1 =@2"}},
    {"J",   14, "1A 4A 61 72 1B 00",    {"JAR16", "JAR16", "a", "x", ""}},
};
// clang-format on

ArcRecord ArchiverFrom(const DefaultArchiver& format, const Commands& commands) {
  ArcRecord archiver;
  archiver.PackProgram = commands.Pack;
  archiver.UnpackProgram = commands.Unpack;
  archiver.AddSwitches = commands.Add;
  archiver.ExtractSwitches = commands.Extract;
  archiver.CommentSwitches = commands.Comment;
  archiver.SignatureOffset = format.SignatureOffset;
  archiver.Extension = format.Extension;
  archiver.Signature = format.Signature;
  return archiver;
}

void SetDefaultScanners(GORVANcfg& setup) {
  setup.ExternalPrograms.VirusScanner.Program = "SCAN.EXE";
  // A raw string, so a backslash is stored as it stands here. Nothing in this function replaces
  // the @1.
  setup.ExternalPrograms.VirusScanner.Params = R"(@1\*.COM @1\*.EXE /NOMEM /NOBREAK /NOPAUSE /NOEXPIRE .)";
  setup.ExternalPrograms2.VirusScanner.Program = "OS2SCAN.EXE";
  setup.ExternalPrograms2.VirusScanner.Params = R"(@1\*.* /ALL /SUB)";
}

void SetDefaultNames(GORVANcfg& setup) {
  const auto fill = [](auto& fields, std::initializer_list<std::string_view> names) {
    // The copy does not check the room: `fields` needs at least as many elements as there are
    // names. Elements beyond them keep their value.
    std::copy(names.begin(), names.end(), fields.begin());
  };
  fill(setup.FileRobotNames, {"GORVAN", "AREAFIX", "FILEFIX", "GORVAN3", "FFIX"});
  fill(setup.AreaRobotNames, {"RAID", "FILEMGR"});
  fill(setup.TemplateDayNames, {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"});
  fill(setup.TemplateMonthNames, {"January", "February", "March", "April", "May", "June", "July", "August", "September",
                                  "October", "November", "December"});
}

}  // namespace

GORVANcfg DefaultSetup() {
  GORVANcfg setup;
  StampAsCurrent(setup);
  setup.MaxConnected = kDefaultMaxConnected;
  setup.ContinuationChar = '+';
  setup.LogLevelMask = kDefaultLogLevels;
  setup.AreaMgrCommands = {AreaMgrCommand::ConnectAll, AreaMgrCommand::Notify,      AreaMgrCommand::Password,
                           AreaMgrCommand::Message,    AreaMgrCommand::Compression, AreaMgrCommand::Tick,
                           AreaMgrCommand::Pause};
  setup.KeepAreaMgrRequests = true;
  setup.ReportMissingAttach = true;
  setup.MinFreeKB = kDefaultMinFreeKB;
  setup.UplinkRules = kDefaultUplinkRules;
  setup.Internet.SpoolKeepDays = kDefaultSpoolKeepDays;
  SetDefaultNames(setup);
  SetDefaultArchivers(setup);
  SetDefaultScanners(setup);
  return setup;
}

void SetDefaultArchivers(GORVANcfg& setup) {
  // The row number is the slot number in both sets. The upgrade relies on this for the first six
  // rows: it puts old commands into slots 0 to 5 and keeps the extension and signature from here,
  // so another order would join them to the wrong format.
  for (std::size_t i = 0; i < std::size(kArchivers); ++i) {
    setup.ExternalPrograms.Archivers[i] = ArchiverFrom(kArchivers[i], kArchivers[i].First);
    setup.ExternalPrograms2.Archivers[i] = ArchiverFrom(kArchivers[i], kArchivers[i].Second);
  }
}

void StampAsCurrent(GORVANcfg& setup) {
  setup.Version = GORVANcfg::kCurrentVersion;
  setup.WriterVersion = ProgramVersion;
  setup.WriterRelease = kPatchVersion;
}

}  // namespace gorvan
