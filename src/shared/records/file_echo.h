// The records of file echoes (FAREAS.GVN) and of their groups (GRPFILE.GVN).
#pragma once

#include <cstdint>

#include "shared/fields.h"
#include "shared/records/export_array.h"

namespace gorvan {

enum class EchoOption : std::uint16_t {
  ReportNewFiles = 0x0001,  // also enters the file in the FILES.GVN of its directory
  HonourReplaces = 0x0002,  // the file named by the TIC's Replaces line is taken out of the list
  AlwaysRepack = 0x0004,    // archives that are already of ConvertType too
  PassThru = 0x0008,        // files go to the queue and are not kept; this system shares no cost
  DupeCheck = 0x0010,
  CreateFileIdDiz = 0x0020,   // from the description, when the archive has none
  ListedForAll = 0x0040,      // shown in the area lists of every system, whatever its groups
  SeenByAllLinks = 0x0080,    // forwarded TICs list this system's links in place of the Seenby lines that came in
  Secure = 0x0100,            // an unlinked sender is never linked automatically
  SkipFileList = 0x0200,      // for a BBS without a file base: FILES.BBS is not updated
  ForwardFromQueue = 0x0400,  // the links get a copy in the queue directory
  PictureSize = 0x0800,       // the size of GIF and JPG pictures is added to the description
  VirusScan = 0x1000,
  HonourMagic = 0x2000,       // the TIC's Magic name updates the file-request aliases
  UpdateFileBase = 0x4000,    // for a BBS with a file base: it is updated, and used for descriptions
  ChangeAvArchives = 0x8000,  // AV-protected archives are repacked too, and lose their protection
};

enum class EchoOption2 : std::uint16_t {
  OwnDirectory = 0x0001,     // in a group: each new echo gets a directory named after its tag
  AutoAdded = 0x0002,        // made for an incoming TIC
  ConvertNested = 0x0004,    // archives inside the archive too
  PackNonArchives = 0x0008,  // into a new archive of ConvertType
  AddToBbs = 0x0010,         // in a group: each new echo becomes a file area of the BBS
  IgnoreFileIdDiz = 0x0020,
  AlsoFileList = 0x0040,  // for a BBS with a file base: FILES.BBS is updated as well
  NoHoldingDirs = 0x0080,
};

// Where a file's description comes from. All but ShortDesc prefer the TIC's long description to its short one.
enum class DescSourceType : std::uint8_t {
  ShortDesc,
  FileIdDiz,        // the archive's FILE_ID.DIZ comes first; the log shows the short description
  LongDesc,         // from here on the log shows the long description
  FileIdDizOrLong,  // FILE_ID.DIZ comes first
  LongOrFileIdDiz,  // FILE_ID.DIZ only when the TIC has no long description
};

enum class CostUnitType : std::uint8_t { Per100KB, Per1024KB, PerFile };
enum class CostShareType : std::uint8_t { BilledSystems, AllSystems, NotDivided };

// What a system may do once AreaMgr or an incoming TIC has linked it.
struct RaidRec {
  Le<std::uint16_t> RaidLevel;  // only shown by templates
  std::uint8_t RaidFlag = 0;    // only shown: "!" for 0, "." for 1
  std::uint8_t RaidUpload = 0;  // 1: new links may send into the echo, and an unlinked sender may be linked
  Boolean RaidNoSend;           // new links are not sent the echo's files

  constexpr LinkFlags NewLinkFlags() const {
    LinkFlags flags;
    flags.Set(LinkFlag::ReceiveFiles, RaidUpload == 1);
    flags.Set(LinkFlag::SendFiles, !RaidNoSend);
    return flags;
  }
};

struct FileMGRrec {
  // The ConvertType that hands the file to the setup's NonArchiveProgram.
  static constexpr std::uint8_t kConvertByProgram = 11;

  FileEchoTagStr Tag;                // the key, compared ignoring case
  ShortString<12> AnnounceTemplate;  // without extension; for the netmail that goes with forwarded files
  ShortString<55> Description;
  std::uint8_t Group = 0;
  OptionBits<EchoOption> Options;
  std::int8_t KeepCount = 0;     // versions kept of a file, its digits taken as wildcards; 0 and -1 keep all
  std::uint8_t ConvertType = 0;  // 0: no conversion; 1 to 10: an archiver; or kConvertByProgram
  std::uint8_t Uplink = 0;       // 1 to 20; 0: none
  ShortString<60> DestDir;
  Le<std::uint16_t> StatFiles;  // received since StatYear (mod 100) and StatMonth
  Le<std::uint16_t> StatKBytes;
  std::uint8_t StatYear = 0;
  std::uint8_t StatMonth = 0;
  Le<std::uint16_t> OldFileBaseFlag;  // in older records, not 0 stands for EchoOption::UpdateFileBase
  std::int8_t AkaIndex = 0;           // -1: chosen by the destination. A node's UseAka comes first
  DescSourceType DescSource{};
  ShortString<8> Banner;  // template of the comment put into archives
  Le<double> UnitCost;
  CostUnitType CostUnit{};
  CostShareType CostShare{};
  Le<double> CostPercent;
  Boolean KeepIncomingCost;  // the echo's cost is added to the TIC's
  OptionBits<EchoOption2> Options2;
  Le<std::uint16_t> Reserved217;
  Le<std::uint16_t> Reserved219;
  Le<std::uint16_t> Reserved221;
  Le<std::uint16_t> TemplateBbsArea;  // the BBS area that a new one is modelled on
  RaidRec Raid;
  Bytes<14> Reserved230{};
  ExportArray Links;

  constexpr bool Has(EchoOption option) const { return Options.Has(option); }
  constexpr bool Has(EchoOption2 option) const { return Options2.Has(option); }
};
static_assert(sizeof(FileMGRrec) == 2539);

struct GrpFileMgrRec {
  // What the group's new echoes start from. Its Tag holds the group's area masks, its Group the group's number and its
  // Uplink the only uplink that the group serves (0: any).
  FileMGRrec Template;
  ShortString<25> Title;
};
static_assert(sizeof(GrpFileMgrRec) == 2565);

}  // namespace gorvan
