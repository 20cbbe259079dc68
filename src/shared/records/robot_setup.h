// What the setup record holds for AreaMgr and for file requests.
#pragma once

#include <cstdint>

#include "shared/address.h"
#include "shared/byte_set.h"
#include "shared/fields.h"
#include "shared/records/node.h"

namespace gorvan {

// The commands that AreaMgr carries out only when they are switched on.
enum class AreaMgrCommand : std::uint16_t {
  ConnectAll = 0x0001,  // %+ALL; %-ALL is always allowed
  Notify = 0x0002,
  Password = 0x0004,
  Message = 0x0008,
  Compression = 0x0010,
  Tick = 0x0020,
  Pause = 0x0040,  // and %RESUME
  EchoPassword = 0x0080,
  Pack = 0x0100,
  Resend = 0x0200,
  PktPassword = 0x0800,
};

enum class UplinkOption : std::uint16_t {
  PlusPrefix = 0x0001,      // connect lines begin with "+"
  AcceptUnlisted = 0x0002,  // it is also asked for areas that its list does not name
  SendDirect = 0x0004,
  ExtendedList = 0x0008,  // its area list has a keyword before each tag, and two words behind it
  MessageAreas = 0x0010,  // it carries message areas, not file echoes
};

struct UplinkRec {
  netaddress Address;  // zone 0: unused
  ShortString<8> RobotName;
  ShortString<16> Password;
  OptionBits<UplinkOption> Options;
  GroupArray Groups;             // whose areas it offers
  ShortString<12> AreaListFile;  // in the setup's UplinkListPath
  std::uint8_t Aka = 0;

  constexpr bool Has(UplinkOption option) const { return Options.Has(option); }
};
static_assert(sizeof(UplinkRec) == 82);

struct UplinkRulesRec {
  std::uint8_t RequestWaitDays = 0;  // before a pending request is sent again
  std::uint8_t MaxRequestSends = 0;  // 0: no limit
  Boolean DropUnreceivedEchoes;      // a pass-through area that nobody receives is dropped at its uplink
  std::uint8_t RemovedKeepDays = 0;  // for which a removed echo is not added again automatically
};

// What a new node record starts with.
struct NodeDefaultsRec {
  std::uint8_t AuxByte0 = 0;
  SendStatus FileAttachStatus{};
  SendStatus MailStatus{};
  TicModeType TicMode{};
  Boolean IncludeTemplate;
  Boolean SendNotify;
  std::uint8_t Compression = 0;
  Boolean ForwardRequests;
  Boolean AllowAutoAdd;
  PackModeType PackMode{};
  Boolean RemoteMaintenance;
  GroupArray AuthorizedGroups;
  Bytes<44> AuxBytes43{};
};
static_assert(sizeof(NodeDefaultsRec) == 87);

// The prefix of a name in the response list: for a file that stays, and for one that is deleted after sending.
enum class ResponseStyleType : std::uint8_t {
  PlusMinus,
  PlainCaret,
  PlainMinus,
  PlusMinusSlashes,  // and "/" between directories
};

enum class ReportCopyType : std::uint8_t { Never, Always, OnFailure };

// The rights of requesters that are no configured nodes. Lists, alias files and groups add up: a listed requester has
// the public ones too, and a protected one (listed, in a password session) all three.
struct FileRequestRec {
  GroupArray ListedGroups;
  GroupArray ProtectedGroups;
  ShortString<8> InternetReportTemplate;
  ShortString<8> ReportTemplate;  // empty: no report
  Le<std::uint16_t> ListedFileLimit;
  Le<std::uint16_t> ListedSizeLimit;
  ShortString<60> ListedDirList;
  ShortString<60> ProtectedDirList;
  Boolean PlainAliasFile;  // the alias file is written in the plain form, whatever the mailer
  ShortString<60> PublicDirList;
  GroupArray PublicGroups;  // not the groups open to every node: those are the setup's CommonGroups
  Le<std::uint16_t> ProtectedFileLimit;
  Le<std::uint16_t> ProtectedSizeLimit;
  Le<std::uint16_t> PublicFileLimit;
  Le<std::uint16_t> PublicSizeLimit;
  ShortString<60> ListedAliasFile;
  ShortString<60> ProtectedAliasFile;
  ResponseStyleType ResponseStyle{};
  std::uint8_t ListedTimeLimit = 0;
  std::uint8_t PublicTimeLimit = 0;
  std::uint8_t ProtectedTimeLimit = 0;
  ReportCopyType ReportCopy{};  // when the operator gets a copy of the report
  Le<std::uint16_t> InternetFileLimit;
  Le<std::uint16_t> InternetSizeLimit;
  Bytes<11> AuxBytes441{};
};
static_assert(sizeof(FileRequestRec) == 452);

}  // namespace gorvan
