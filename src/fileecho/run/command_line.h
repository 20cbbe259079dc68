// The commands and switches of a processing run.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msgbase/flavours.h"
#include "shared/address_spec.h"
#include "shared/byte_set.h"
#include "shared/log.h"

namespace gorvan {

inline constexpr netaddressspec kEverySystem{netaddressspec::kAny, netaddressspec::kAny, netaddressspec::kAny,
                                             netaddressspec::kAny};

// Set before any command runs, and not changed afterwards.
struct CommandLine {
  // The words as they were typed, without the program's name. FakeMgr, FakeZiv and Rp read theirs here.
  std::vector<std::string> Arguments;

  bool CmdScan = false;
  bool CmdEcho = false;
  bool CmdFile = false;
  bool CmdMgr = false;  // also set by File
  bool CmdFileFind = false;
  bool CmdAnnounce = false;
  bool CmdReRequest = false;
  bool CmdReLink = false;
  bool CmdRp = false;
  bool CmdNotify = false;  // also set by Bill
  bool CmdBill = false;
  bool CmdCredit = false;
  bool CmdFakeMgr = false;
  bool CmdFakeZiv = false;

  bool DoCrcCheck = true;
  bool DoSizeCheck = true;
  bool DoNewScan = true;
  bool DoDupeCheck = true;
  bool NoKill = false;
  bool NoSpaceChk = false;
  bool NoMagic = false;
  bool TossBad = false;
  // What -Crash and -Hold add to the poster's DefaultNetmailFlavours.
  FlavourTypeSet NetmailFlavours;

  netaddressspec NotifyMask = kEverySystem;
  std::string NotifyTemplate;
  GroupArray NotifyGroups = GroupArray::All();

  // The words after Rp, each followed by a blank.
  std::string RpArguments;

  netaddressspec CreditMask = kEverySystem;
  double CreditAmount = 0;
  // The mask and the amount as they were typed.
  std::string CreditArguments;

  // There is a command besides Rp.
  bool HasStationCommand() const;
};

// The commands and switches of a line, or why its words make none. A line without words asks for the usage text; one
// that cannot be read is a mistake, which the operator must be told of.
struct ParsedCommandLine {
  std::optional<CommandLine> Line;
  // Such as "Unknown command: 'Scna'". Empty when there is a line, and for a line without words.
  std::string Fault;
};

ParsedCommandLine ParseCommandLine(std::vector<std::string> arguments);

// Logs the line in its normal form, with "***" for passwords. The main address completes an address mask.
void LogCommandLine(const CommandLine& line, const netaddress& mainAddress, Log& log);

}  // namespace gorvan
