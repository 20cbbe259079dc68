#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "reports/templates/template_engine.h"
#include "shared/address_spec.h"
#include "shared/byte_set.h"
#include "shared/records/msg_base_type.h"

namespace gorvan {

class Config;
class Log;
class Poster;
struct RunCounters;

// Each is written from the template of its name. FileMgr and AreaMgr are the help of the two robots.
enum class NotifyKind : std::uint8_t {
  Notify,
  Query,
  Unlinked,
  List,
  Status,
  FileMgr,
  Warning,
  Stop,
  Bill,
  Pause,
  Resume,
  AreaMgr,
};

// What the command line says about notify lists and bills. Sending never changes it.
struct NotifyOptions {
  // A zone, net or node that is not given is that of the main address.
  netaddressspec NotifyTarget{netaddressspec::kAny, netaddressspec::kAny, netaddressspec::kAny, netaddressspec::kAny};
  // In place of NOTIFY.
  std::string NotifyTemplate;
  bool BillCommand = false;
  // The groups whose areas are listed.
  GroupArray NotifyGroups = GroupArray::All();
};

// One message to one system.
struct NotifyRequest {
  NotifyKind Kind = NotifyKind::Notify;
  netaddress Target;
  // For remote maintenance, the system whose settings and areas are shown. Zone 0: the target itself.
  netaddress About;
  // The MSGID that is answered.
  std::string ReplyId;
  // Netmail or Pkt.
  MsgBaseType Base = MsgBaseType::Netmail;
  // For Pkt: the host path of the packet to add to, or empty for a new one; and its password.
  std::string PacketName;
  std::string PacketPassword;
  // The echo whose file is being forwarded, for the file-echo macros outside blocks.
  const FileMGRrec* Echo = nullptr;
};

enum class NotifyOutcome { Stored, NoTemplate, NotStored };

// Writes notify lists, bills, credit warnings and the robots' lists and help from their templates, and logs each.
//
// Nodes and areas are read from the configuration, so save what has changed before sending. Only a bill changes a
// node's record.
class Notifier {
 public:
  Notifier(Config& config, Poster& poster, Log& log, RunCounters& counters, NotifyOptions options = {});

  // The Notify or Bill command: to every system that the options select.
  void SendNotifyMessages();
  // Every failure is logged. A template that cannot be used is the operator's to mend; a message that could not be
  // stored may be sent again.
  //
  //   notifier.SendNotifyMessages({.Kind = NotifyKind::Stop, .Target = node.Address});
  NotifyOutcome SendNotifyMessages(const NotifyRequest& request);

 private:
  class Mailing;

  Config& config_;
  Poster& poster_;
  Log& log_;
  RunCounters& counters_;
  NotifyOptions options_;
  TemplateEngine engine_;
};

}  // namespace gorvan
