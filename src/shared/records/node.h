// The record of a system that files or mail are exchanged with (NODEFILE.GVN).
#pragma once

#include <cstdint>

#include "shared/address.h"
#include "shared/byte_set.h"
#include "shared/fields.h"

namespace gorvan {

// The flavour of messages to a system.
enum class SendStatus : std::uint8_t { None, Hold, Crash, Direct, HoldDirect, CrashDirect };

enum class TicModeType : std::uint8_t { None, Normal, Advanced };
enum class PackModeType : std::uint8_t { None, TicFiles, AllFiles, TicAndFile };
enum class BillingType : std::uint8_t { No, Yes, Membership };
enum class BillPeriodType : std::uint8_t { Monthly, Weekly, Direct, Yearly };
enum class InternetSendType : std::uint8_t { Nothing, Mail, Files, MailAndFiles, EverythingOnHold };
enum class GatewayType : std::uint8_t { No, LocalMail, ReroutedMail, LocalAndRerouted };
enum class RerouteOption : std::uint8_t { CrashMail = 1, HoldMail = 2 };

enum class NodeLayout : std::uint8_t {
  GroupLetters,  // AuthorizedGroups still holds a string of letters, and CompressArcMail is not set yet
  GroupSet,      // only CompressArcMail is not set yet
  Current,
};

// A credit, a level or a fee of a system lies within this and its negative: all that its screen can show and take.
inline constexpr std::int32_t kLargestAmount = 9999999;

// Neither an infinite amount nor a bigger one could be shown, nor typed over.
constexpr bool IsShowableAmount(double amount) { return amount >= -kLargestAmount && amount <= kLargestAmount; }

struct NodeMGRrec {
  // The archiver that a Compression of 0 stands for.
  static constexpr std::uint8_t kDefaultCompression = 5;

  netaddress Address;  // the key
  ShortString<35> SysOp;
  ShortString<20> EchoPassword;  // of TIC files in both directions, compared ignoring case
  GroupArray AuthorizedGroups;
  NodeLayout NodeLayoutMark{};  // every new record needs Current, or the next pack takes its groups for letters
  Boolean Inactive;             // its TICs are refused and nothing is forwarded to it
  Boolean NotifyNewEchoes;
  Boolean CopyOtherFiles;  // other files on hold for it are copied to HoldingDir
  Boolean TicWithFreq;
  SendStatus FileAttachStatus{};
  SendStatus MailStatus{};
  TicModeType TicMode{};
  std::int8_t UseAka = 0;   // -1: the echo's AkaIndex, or else AKA matching
  Boolean IncludeTemplate;  // forwarded files come with the echo's announcement
  Boolean SendNotify;
  std::uint8_t Compression = 0;  // read it through ArchiverNumber
  Boolean ForwardRequests;       // its requests for unknown areas go to an uplink
  Boolean AllowAutoAdd;
  ShortString<20> MgrPassword;
  Boolean RemoteMaintenance;  // may use %FROM
  PackModeType PackMode{};
  netaddress RouteVia;  // zone 0: none
  BillingType Billing{};
  GroupArray BillGroups;
  Le<double> Credit;
  Le<double> WarnLevel;
  Le<double> StopLevel;  // billed files are sent only while the credit is above it
  BillPeriodType BillPeriod{};
  std::uint8_t BillDay = 0;  // by BillPeriod: of the month, of the week (1 is Sunday), or the month of the year
  Le<double> AddPercent;
  Le<std::uint16_t> LastBilled;  // day of the year; the month for Yearly
  ShortString<60> HoldingDir;    // when set, its files are put here instead of being attached
  Le<double> MembershipFee;
  ShortString<8> PktPassword;
  ShortString<60> InternetAddress;
  InternetSendType InternetSend{};
  GatewayType Gateway{};
  Boolean EncodeFreqs;
  OptionBits<RerouteOption> RerouteMail;  // the mail that is re-routed via internet
  Boolean CompressArcMail;
  Bytes<43> Reserved355{};

  constexpr bool Has(RerouteOption option) const { return RerouteMail.Has(option); }

  // The archiver that packs for this system, for GORVANcfg::Archiver.
  constexpr std::uint8_t ArchiverNumber() const { return Compression == 0 ? kDefaultCompression : Compression; }
};
static_assert(sizeof(NodeMGRrec) == 398);

}  // namespace gorvan
