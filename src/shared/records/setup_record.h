// The setup record: the whole of setup.gvn.
//
// Paths are stored as the operator typed them, and pass Config's path accessor before use. Fields named Aux belong to
// other programs of the suite and are only carried. Arrays start at 0; a number stored in another record goes through
// the accessors at the end, which also check it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "shared/address.h"
#include "shared/aka.h"
#include "shared/byte_set.h"
#include "shared/fields.h"
#include "shared/records/external_programs.h"
#include "shared/records/internet_setup.h"
#include "shared/records/msg_base_type.h"
#include "shared/records/robot_setup.h"
#include "shared/records/setup_choices.h"
#include "shared/time/date_format.h"

namespace gorvan {

struct GORVANcfg {
  static constexpr std::uint8_t kCurrentVersion = 18;
  static constexpr std::size_t kUplinkCount = 20;

  std::uint8_t Version = 0;

  // Directories and files.
  ShortString<60> AuxPath1;
  ShortString<60> NetmailPath;  // *.MSG netmail is read here
  ShortString<60> MsgBasePath;  // of the Hudson, EzyCom and GoldBase bases
  ShortString<60> InboundPath;
  ShortString<60> LogFile;
  ShortString<60> AuxPath306;
  ShortString<60> OutboundPath;
  ShortString<60> QueuePath;       // pass-through and pre-released files
  ShortString<60> TicPath;         // outgoing TICs and TIC archives
  ShortString<60> AliasFile;       // the mailer's file-request aliases
  ShortString<60> ReportFlagFile;  // created after a run that wrote replies or reports
  ShortString<60> RcvdPath;        // orphans of the inbound; empty: they stay
  ShortString<60> UtilLogFile;     // of GVNUTIL
  ShortString<60> BadTicPath;
  ShortString<60> AreaMgrLogFile;     // empty: the main log
  ShortString<60> MailerQueuePath;    // FrontDoor's and D'Bridge's queue, T-Mail's boxes
  ShortString<60> NetmailOutPath;     // own netmail is written here
  ShortString<60> SecondInboundPath;  // searched after InboundPath

  // The station.
  ShortString<30> SysOpName;
  ShortString<24> AuxText1130;
  ShortString<60> AuxPath1155;
  ShortString<30> SystemName;
  ShortString<5> Baud;
  ShortString<30> NodelistFlags;
  ShortString<30> Location;
  ShortString<60> AuxText1315;
  ShortString<30> PhoneLine1;
  ShortString<30> PhoneLine2;
  ShortString<30> PhoneLine3;
  Bytes<1> AuxByte1469{};
  ShortString<24> AuxText1470;
  ShortString<24> AuxText1495;
  Le<std::int32_t> AuxLong1520;

  ExternalProgramRec ExternalPrograms;
  ExternalProgramRec ExternalPrograms2;  // only carried
  InternetRec Internet;
  Bytes<1078> AuxBytes8151{};
  Le<std::uint16_t> AuxWord9229;
  MsgAreaRec SentMailArea;  // the netmail scan moves sent and received netmail into these two
  MsgAreaRec RcvdMailArea;
  Le<std::uint16_t> WriterVersion;  // of the program that last made or upgraded the record; the low byte is the major
  std::uint8_t WriterRelease = 0;
  ShortString<24> AuxText9444;
  netaddress PointAddress;  // the main address with PointNumber, set at every load
  // Each is a further directory in which a TIC's file is sought when it ends in a separator or is a directory;
  // otherwise the first is the log of rejected TICs and the second that of duplicates.
  ShortString<60> TicAuxPath1;
  ShortString<60> TicAuxPath2;
  ShortString<40> TicArchiveMasks;   // besides the built-in ones, separated by "," or ";"
  std::uint8_t ContinuationGap = 0;  // blanks after ContinuationChar
  Le<std::uint16_t> PointNumber;     // 0: the system is not a point
  Boolean FlagNPD;                   // for the FLAGS kludge of own netmail
  Boolean FlagPGM;
  std::array<ShortString<60>, 20> OriginLines;         // records number them from 1
  std::array<ShortString<20>, 7> TemplateDayNames;     // from Sunday
  std::array<ShortString<20>, 12> TemplateMonthNames;  // from January
  std::array<ZoneDomainRec, 40> ZoneDomains;
  Bytes<580> AuxBytes12384{};
  UplinkRulesRec UplinkRules;
  std::array<UplinkRec, kUplinkCount> Uplinks;

  Boolean KeepArchiveDate;  // a repacked archive keeps the date it came with
  std::uint8_t AuxByte14609 = 0;
  Boolean KeepSentNetmail;  // false: own netmail is marked KillSent
  Boolean KeepAreaMgrReplies;
  std::uint8_t RunOption = 0;                          // has no effect
  std::array<ShortString<12>, 20> ReportExcludeMasks;  // files that new-file reports leave out
  ShortString<8> DescPrefix;                           // before the first description line in file lists
  std::int8_t AuxShort14882 = 0;
  Boolean StripAnsi;  // from the long descriptions of TICs
  NodeDefaultsRec NodeDefaults;
  std::uint8_t LogStyle = 0;
  Boolean FileFindLocal;          // FileFind also answers messages written here
  Le<std::int32_t> LogLevelMask;  // negative: every line
  std::array<AkaMatchRec, 20> AkaMatch;
  Boolean FileFindIgnoreExt;
  Boolean KeepAreaMgrRequests;
  OptionBits<AreaMgrCommand> AreaMgrCommands;
  Boolean AutoCreateNodes;  // for unknown systems that write to AreaMgr
  GroupArray CommonGroups;  // open to every node, besides its own groups
  Boolean AuxBool15114;
  MailerModeType MailerMode{};
  std::uint8_t AuxByte15116 = 0;
  std::uint8_t AuxByte15117 = 0;
  std::uint8_t MaxConnected = 0;  // links used per area, 0 meaning 255; records on disk always hold 255
  char ContinuationChar = 0;      // starts the further lines of a description in file lists
  LineBreakType LineBreakSet{};
  Boolean BreakAtCR;  // CR too ends a line of a long description; in file lists the description stays on one line
  std::uint8_t OldAttachDays = 0;  // after which a waiting file attach is removed; 0: never
  std::uint8_t AuxByte15123 = 0;
  DateType DateFormat{};
  Le<std::uint16_t> StatisticsSize;  // 0: no statistics are kept
  Boolean UpdateDescriptIon;
  std::array<ShortString<20>, 5> FileRobotNames;  // netmail to these names is about file echoes
  MsgAreaRec BadMailArea;                         // echomail for unknown areas or from unconnected systems
  Boolean LetterBundleExt;                        // bundle extensions count on from "9" to "A"
  std::uint8_t AuxByte15339 = 0;
  ShortString<17> AuxText15340;
  ShortString<60> UplinkListPath;  // of the uplinks' area lists; empty: the system directory
  Boolean ReportMissingAttach;     // an own file attach whose file is gone is logged and deleted
  Boolean GroupOrderAreas;         // message areas are kept in group order, and lists show the group first
  ShortString<24> AuxText15421;
  Bytes<5> AuxBytes15446{};
  Boolean RunRedirect;                            // external programs are kept off the console
  std::uint8_t VirusExitLimit = 0;                // a higher exit code of the scanner means a virus
  Boolean AlwaysScan;                             // false: only when there are *.EXE, *.COM or *.OVR files
  std::uint8_t MaxDizLines = 0;                   // 0: no limit
  std::uint8_t ContinuationIndent = 0;            // blanks before ContinuationChar
  Le<std::int32_t> CreatedStamp;                  // when the setup screens first stored the record
  ShortString<60> EchoTossLog;                    // gets a line for each message written to a Squish or JAM base
  Le<std::uint16_t> TicArchiveMaxKB;              // 0: no limit
  std::uint8_t FileFindMaxAge = 0;                // in days; 0: no limit
  ShortString<60> TempPath;                       // empty: the system directory
  std::array<ShortString<20>, 5> AreaRobotNames;  // netmail to these names is about message areas
  Bytes<36> AuxBytes15690{};
  UploaderNameType UploaderName{};
  AreaTagStyleType AreaTagStyle{};
  ShortString<60> TemplatePath;
  Le<std::int16_t> UtcOffset;    // hours east of UTC, set at every load
  std::uint8_t CheckLimit1 = 0;  // the two limits for the exit code of NonArchiveProgram
  std::uint8_t CheckLimit2 = 0;
  Le<std::uint16_t> MinFreeKB;    // below 100 it counts as 100
  ShortString<40> ScreenColours;  // one byte for each screen element; empty: the built-in scheme
  ShortString<60> AuxText15836;
  Bytes<61> AuxBytes15897{};
  ShortString<60> AuxPath15958;
  ShortString<20> DescRemove1;  // patterns that are deleted from descriptions
  ShortString<20> DescRemove2;
  ShortString<20> DescRemove3;
  std::uint8_t AuxByte16082 = 0;
  ShortString<3> FlowExtension;  // of further outbound files that are moved along with the flow files
  char AuxChar16087 = 0;
  Boolean CollapseEmptyLines;  // in the long descriptions of TICs
  Boolean PackLocalNetmail;    // for BinkleyMode and McMailMode
  Boolean PostOption;          // handed to the message base with every posting
  Bytes<1> AuxByte16091{};
  DupeKeyType DupeKeyKind{};
  Le<std::uint16_t> TicPackMaxFileKB;  // larger files stay out of TIC archives; 0: no limit
  MsgHeaderStyleType MsgHeaderStyle{};
  ShortString<60> BillPath;     // empty: the system directory
  ShortString<60> DupeTicPath;  // empty: BadTicPath
  Bytes<492> AuxBytes16218{};
  ShortString<60> UnwantedFilesList;  // masks of files that are deleted from received archives
  std::uint8_t MaxMsgKB = 0;          // longer messages are split; 0: no limit
  ShortString<60> BillTextPath;       // directory for a text copy of each bill
  Le<std::int32_t> InvoiceNumber;     // of the next bill
  ShortString<60> AddFilesList;       // files that are added to received archives
  ShortString<60> NetmailFlagFile;    // created after a run that wrote netmail
  std::uint8_t DescWidth = 0;         // 0: the default width
  Bytes<142> AuxBytes16960{};
  Boolean AuxBool17102;
  Boolean AuxBool17103;
  // The main address, then the AKAs. An unused AKA is zero in the file and a copy of the main address in a run.
  std::array<netaddress, kAkaCount> Addresses;
  FileRequestRec FileRequest;

  constexpr const netaddress& MainAddress() const { return Addresses[0]; }

  // The own address with a stored index; the main address for an index outside 0 to 40.
  constexpr const netaddress& Aka(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < Addresses.size() ? Addresses[index] : MainAddress();
  }

  // The archiver (1 to 10) or uplink (1 to 20) with a stored number; null for any other number.
  constexpr const ArcRecord* Archiver(int number) const { return Numbered(ExternalPrograms.Archivers, number); }
  constexpr const UplinkRec* Uplink(int number) const { return Numbered(Uplinks, number); }

  constexpr bool Allows(AreaMgrCommand command) const { return AreaMgrCommands.Has(command); }

 private:
  template <typename T, std::size_t N>
  static constexpr const T* Numbered(const std::array<T, N>& table, int number) {
    return number >= 1 && static_cast<std::size_t>(number) <= N ? &table[number - 1] : nullptr;
  }
};
static_assert(sizeof(GORVANcfg) == 17884);

}  // namespace gorvan
