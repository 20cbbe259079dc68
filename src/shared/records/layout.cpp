// The offset of every field of the stored records. Other programs read these files too, so none may ever move.
#include <cstddef>
#include <initializer_list>

#include "shared/records/bbs_area_sets.h"
#include "shared/records/file_echo.h"
#include "shared/records/hatch.h"
#include "shared/records/magic.h"
#include "shared/records/msg_area.h"
#include "shared/records/node.h"
#include "shared/records/report.h"
#include "shared/records/setup_record.h"

namespace gorvan {
namespace {

// Asserts that each AT(field, offset) holds for the record.
#define LAYOUT(Type, ...)                \
  static_assert([] {                     \
    using Record = Type;                 \
    for (bool inPlace : {__VA_ARGS__}) { \
      if (!inPlace) return false;        \
    }                                    \
    return StoredRecord<Record>;         \
  }())
#define AT(field, offset) (offsetof(Record, field) == (offset))

LAYOUT(GORVANcfg, AT(Version, 0), AT(AuxPath1, 1), AT(NetmailPath, 62), AT(MsgBasePath, 123), AT(InboundPath, 184),
       AT(LogFile, 245), AT(AuxPath306, 306), AT(OutboundPath, 367), AT(QueuePath, 428), AT(TicPath, 489),
       AT(AliasFile, 550), AT(ReportFlagFile, 611), AT(RcvdPath, 672), AT(UtilLogFile, 733), AT(BadTicPath, 794),
       AT(AreaMgrLogFile, 855), AT(MailerQueuePath, 916), AT(NetmailOutPath, 977), AT(SecondInboundPath, 1038),
       AT(SysOpName, 1099), AT(AuxText1130, 1130), AT(AuxPath1155, 1155), AT(SystemName, 1216), AT(Baud, 1247),
       AT(NodelistFlags, 1253), AT(Location, 1284), AT(AuxText1315, 1315), AT(PhoneLine1, 1376), AT(PhoneLine2, 1407),
       AT(PhoneLine3, 1438), AT(AuxByte1469, 1469), AT(AuxText1470, 1470), AT(AuxText1495, 1495), AT(AuxLong1520, 1520),
       AT(ExternalPrograms, 1524), AT(ExternalPrograms2, 4660), AT(Internet, 7796), AT(AuxBytes8151, 8151),
       AT(AuxWord9229, 9229), AT(SentMailArea, 9231), AT(RcvdMailArea, 9336), AT(WriterVersion, 9441),
       AT(WriterRelease, 9443), AT(AuxText9444, 9444), AT(PointAddress, 9469), AT(TicAuxPath1, 9477),
       AT(TicAuxPath2, 9538), AT(TicArchiveMasks, 9599), AT(ContinuationGap, 9640), AT(PointNumber, 9641),
       AT(FlagNPD, 9643), AT(FlagPGM, 9644), AT(OriginLines, 9645), AT(TemplateDayNames, 10865),
       AT(TemplateMonthNames, 11012), AT(ZoneDomains, 11264), AT(AuxBytes12384, 12384), AT(UplinkRules, 12964),
       AT(Uplinks, 12968), AT(KeepArchiveDate, 14608), AT(AuxByte14609, 14609), AT(KeepSentNetmail, 14610),
       AT(KeepAreaMgrReplies, 14611), AT(RunOption, 14612), AT(ReportExcludeMasks, 14613), AT(DescPrefix, 14873),
       AT(AuxShort14882, 14882), AT(StripAnsi, 14883), AT(NodeDefaults, 14884), AT(LogStyle, 14971),
       AT(FileFindLocal, 14972), AT(LogLevelMask, 14973), AT(AkaMatch, 14977), AT(FileFindIgnoreExt, 15077),
       AT(KeepAreaMgrRequests, 15078), AT(AreaMgrCommands, 15079), AT(AutoCreateNodes, 15081), AT(CommonGroups, 15082),
       AT(AuxBool15114, 15114), AT(MailerMode, 15115), AT(AuxByte15116, 15116), AT(AuxByte15117, 15117),
       AT(MaxConnected, 15118), AT(ContinuationChar, 15119), AT(LineBreakSet, 15120), AT(BreakAtCR, 15121),
       AT(OldAttachDays, 15122), AT(AuxByte15123, 15123), AT(DateFormat, 15124), AT(StatisticsSize, 15125),
       AT(UpdateDescriptIon, 15127), AT(FileRobotNames, 15128), AT(BadMailArea, 15233), AT(LetterBundleExt, 15338),
       AT(AuxByte15339, 15339), AT(AuxText15340, 15340), AT(UplinkListPath, 15358), AT(ReportMissingAttach, 15419),
       AT(GroupOrderAreas, 15420), AT(AuxText15421, 15421), AT(AuxBytes15446, 15446), AT(RunRedirect, 15451),
       AT(VirusExitLimit, 15452), AT(AlwaysScan, 15453), AT(MaxDizLines, 15454), AT(ContinuationIndent, 15455),
       AT(CreatedStamp, 15456), AT(EchoTossLog, 15460), AT(TicArchiveMaxKB, 15521), AT(FileFindMaxAge, 15523),
       AT(TempPath, 15524), AT(AreaRobotNames, 15585), AT(AuxBytes15690, 15690), AT(UploaderName, 15726),
       AT(AreaTagStyle, 15727), AT(TemplatePath, 15728), AT(UtcOffset, 15789), AT(CheckLimit1, 15791),
       AT(CheckLimit2, 15792), AT(MinFreeKB, 15793), AT(ScreenColours, 15795), AT(AuxText15836, 15836),
       AT(AuxBytes15897, 15897), AT(AuxPath15958, 15958), AT(DescRemove1, 16019), AT(DescRemove2, 16040),
       AT(DescRemove3, 16061), AT(AuxByte16082, 16082), AT(FlowExtension, 16083), AT(AuxChar16087, 16087),
       AT(CollapseEmptyLines, 16088), AT(PackLocalNetmail, 16089), AT(PostOption, 16090), AT(AuxByte16091, 16091),
       AT(DupeKeyKind, 16092), AT(TicPackMaxFileKB, 16093), AT(MsgHeaderStyle, 16095), AT(BillPath, 16096),
       AT(DupeTicPath, 16157), AT(AuxBytes16218, 16218), AT(UnwantedFilesList, 16710), AT(MaxMsgKB, 16771),
       AT(BillTextPath, 16772), AT(InvoiceNumber, 16833), AT(AddFilesList, 16837), AT(NetmailFlagFile, 16898),
       AT(DescWidth, 16959), AT(AuxBytes16960, 16960), AT(AuxBool17102, 17102), AT(AuxBool17103, 17103),
       AT(Addresses, 17104), AT(FileRequest, 17432));

LAYOUT(ExternalProgramRec, AT(Archivers, 0), AT(UnknownUnpacker, 2400), AT(VirusScanner, 2590),
       AT(NonArchiveProgram, 2780), AT(EditorProgram, 2970), AT(AuxBytes3031, 3031));

LAYOUT(ProgramRec, AT(Program, 0), AT(Params, 61));

LAYOUT(ArcRecord, AT(PackProgram, 0), AT(UnpackProgram, 61), AT(AddSwitches, 122), AT(ExtractSwitches, 143),
       AT(CommentSwitches, 164), AT(SignatureOffset, 185), AT(BundleExtractSwitches, 187), AT(Extension, 206),
       AT(Signature, 210));

LAYOUT(InternetRec, AT(OwnAddress, 0), AT(ClientPath, 61), AT(ClientOutPath, 122), AT(SentFilesPath, 183),
       AT(ClientKind, 244), AT(InExtension, 245), AT(NextSerial, 249), AT(MaxMessageKB, 253), AT(ResendDays, 254),
       AT(MaxResends, 255), AT(UucpName, 256), AT(UucpText2, 287), AT(SpoolKeepDays, 318), AT(OutExtension, 319),
       AT(Gateway, 323), AT(ClientText, 324));

LAYOUT(MsgAreaRec, AT(BaseType, 0), AT(Board, 1), AT(BasePath, 3), AT(BaseName, 64));

LAYOUT(ZoneDomainRec, AT(Zone, 0), AT(Domain, 2));

LAYOUT(UplinkRulesRec, AT(RequestWaitDays, 0), AT(MaxRequestSends, 1), AT(DropUnreceivedEchoes, 2),
       AT(RemovedKeepDays, 3));

LAYOUT(UplinkRec, AT(Address, 0), AT(RobotName, 8), AT(Password, 17), AT(Options, 34), AT(Groups, 36),
       AT(AreaListFile, 68), AT(Aka, 81));

LAYOUT(AkaMatchRec, AT(ZoneNet, 0), AT(Aka, 4));

LAYOUT(NodeDefaultsRec, AT(AuxByte0, 0), AT(FileAttachStatus, 1), AT(MailStatus, 2), AT(TicMode, 3),
       AT(IncludeTemplate, 4), AT(SendNotify, 5), AT(Compression, 6), AT(ForwardRequests, 7), AT(AllowAutoAdd, 8),
       AT(PackMode, 9), AT(RemoteMaintenance, 10), AT(AuthorizedGroups, 11), AT(AuxBytes43, 43));

LAYOUT(FileRequestRec, AT(ListedGroups, 0), AT(ProtectedGroups, 32), AT(InternetReportTemplate, 64),
       AT(ReportTemplate, 73), AT(ListedFileLimit, 82), AT(ListedSizeLimit, 84), AT(ListedDirList, 86),
       AT(ProtectedDirList, 147), AT(PlainAliasFile, 208), AT(PublicDirList, 209), AT(PublicGroups, 270),
       AT(ProtectedFileLimit, 302), AT(ProtectedSizeLimit, 304), AT(PublicFileLimit, 306), AT(PublicSizeLimit, 308),
       AT(ListedAliasFile, 310), AT(ProtectedAliasFile, 371), AT(ResponseStyle, 432), AT(ListedTimeLimit, 433),
       AT(PublicTimeLimit, 434), AT(ProtectedTimeLimit, 435), AT(ReportCopy, 436), AT(InternetFileLimit, 437),
       AT(InternetSizeLimit, 439), AT(AuxBytes441, 441));

LAYOUT(ExportEntry, AT(Address, 0), AT(Flags, 8));

LAYOUT(FileMGRrec, AT(Tag, 0), AT(AnnounceTemplate, 41), AT(Description, 54), AT(Group, 110), AT(Options, 111),
       AT(KeepCount, 113), AT(ConvertType, 114), AT(Uplink, 115), AT(DestDir, 116), AT(StatFiles, 177),
       AT(StatKBytes, 179), AT(StatYear, 181), AT(StatMonth, 182), AT(OldFileBaseFlag, 183), AT(AkaIndex, 185),
       AT(DescSource, 186), AT(Banner, 187), AT(UnitCost, 196), AT(CostUnit, 204), AT(CostShare, 205),
       AT(CostPercent, 206), AT(KeepIncomingCost, 214), AT(Options2, 215), AT(Reserved217, 217), AT(Reserved219, 219),
       AT(Reserved221, 221), AT(TemplateBbsArea, 223), AT(Raid.RaidLevel, 225), AT(Raid.RaidFlag, 227),
       AT(Raid.RaidUpload, 228), AT(Raid.RaidNoSend, 229), AT(Reserved230, 230), AT(Links, 244));

LAYOUT(GrpFileMgrRec, AT(Template, 0), AT(Title, 2539));

LAYOUT(NodeMGRrec, AT(Address, 0), AT(SysOp, 8), AT(EchoPassword, 44), AT(AuthorizedGroups, 65), AT(NodeLayoutMark, 97),
       AT(Inactive, 98), AT(NotifyNewEchoes, 99), AT(CopyOtherFiles, 100), AT(TicWithFreq, 101),
       AT(FileAttachStatus, 102), AT(MailStatus, 103), AT(TicMode, 104), AT(UseAka, 105), AT(IncludeTemplate, 106),
       AT(SendNotify, 107), AT(Compression, 108), AT(ForwardRequests, 109), AT(AllowAutoAdd, 110), AT(MgrPassword, 111),
       AT(RemoteMaintenance, 132), AT(PackMode, 133), AT(RouteVia, 134), AT(Billing, 142), AT(BillGroups, 143),
       AT(Credit, 175), AT(WarnLevel, 183), AT(StopLevel, 191), AT(BillPeriod, 199), AT(BillDay, 200),
       AT(AddPercent, 201), AT(LastBilled, 209), AT(HoldingDir, 211), AT(MembershipFee, 272), AT(PktPassword, 280),
       AT(InternetAddress, 289), AT(InternetSend, 350), AT(Gateway, 351), AT(EncodeFreqs, 352), AT(RerouteMail, 353),
       AT(CompressArcMail, 354), AT(Reserved355, 355));

LAYOUT(EchoMGRrec, AT(Tag, 0), AT(Description, 41), AT(Group, 97), AT(Reserved98, 98), AT(AkaIndex, 99), AT(Purge, 100),
       AT(BaseType, 106), AT(Board, 107), AT(BasePath, 109), AT(BaseName, 170), AT(Raid, 211), AT(Options, 216),
       AT(SeenByAkas, 218), AT(Reserved224, 224), AT(Links, 472));

LAYOUT(AreaMGRRec, AT(Name, 0), AT(ScanTag, 56), AT(ReplyTag, 97), AT(Origin, 138), AT(ScanBoard, 139),
       AT(ReplyBoard, 141), AT(AkaIndex, 143), AT(ScanPath, 144), AT(ReplyPath, 205), AT(ScanType, 266),
       AT(ReplyType, 267), AT(Reserved268, 268), AT(Reserved277, 277), AT(ReplyTemplate, 286), AT(Disabled, 295),
       AT(MaxFound, 296), AT(FileAreas, 297), AT(Reserved8297, 8297));

LAYOUT(NewFileMgrRec, AT(Name, 0), AT(Group, 56), AT(FileAreas, 57));

LAYOUT(MagicFileMgrRec, AT(Kind, 0), AT(FileMask, 1), AT(Area, 14), AT(TargetArea, 55), AT(Directory, 96),
       AT(Command, 157), AT(KeepNum, 218), AT(Days, 219), AT(Reserved220, 220), AT(Reserved221, 221), AT(Links, 261));

LAYOUT(HatchMGRrec, AT(Tag, 0), AT(FileSpec, 41), AT(Replaces, 121), AT(MagicName, 134), AT(Description, 155),
       AT(Days, 236), AT(AllowDupes, 237), AT(CopyOnly, 238), AT(Disabled, 239), AT(Reserved240, 240));

LAYOUT(GroupMgrRec, AT(Groups, 0), AT(ReportLayoutMark, 32), AT(Disabled, 33), AT(ReportSpare, 34), AT(AkaIndex, 37),
       AT(Origin, 38), AT(Template, 39), AT(FromName, 48), AT(ToName, 84), AT(Subject, 120), AT(BaseType, 193),
       AT(Board, 194), AT(EchoTag, 196), AT(BasePath, 237), AT(Links, 298), AT(Reserved2593, 2593));

}  // namespace
}  // namespace gorvan
