// A robot's dealings with one request: the system that it is about, and the replies.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "config/config.h"
#include "msgbase/message_text.h"
#include "msgbase/packet_record.h"
#include "reports/notify/notifier.h"
#include "robots/areamgr/areamgr.h"

namespace gorvan::areamgr {

class Session {
 public:
  // The requester may be a system that is not configured. The replies refer to the MSGID.
  Session(const AreaMgrServices& services, RobotKind kind, const StoredNode& requester, std::string msgId);

  const AreaMgrServices& Services() const { return services_; }
  const GORVANcfg& Setup() const { return services_.Configuration.Setup(); }
  RobotKind Kind() const { return kind_; }

  // The system whose settings and areas are meant: the requester, or the one that it maintains.
  const StoredNode& Node() const { return node_; }
  // From here on the request is about that system, and the requester gets a copy of every reply.
  void BeginRemoteMaintenance(const StoredNode& maintained);
  // After a failure the node is as it was.
  [[nodiscard]] bool SaveNode(const StoredNode& changed);
  // After calling code that may have saved the node.
  void ReloadNode() { node_ = services_.Configuration.FindNode(node_.Address); }

  // What is written between opening and posting makes one message for each reader.
  enum class Readers { All, MaintainerOnly };
  void OpenRobotReplies(Readers readers = Readers::All);
  void WriteReplyLine(std::string_view line = {});
  void PostRobotReplies();

  // A message of its own, sent at once.
  void SendRobotTemplate(NotifyKind kind);
  // False once a reply could not be stored or a change could not be made: the request must then wait for the next
  // run, which answers it as it would the same request sent twice.
  bool IsDone() const { return done_; }

  void LogLine(std::string_view text) const;
  void LogAndReply(std::string_view text);
  // For what was allowed but could not be done, and may be done by the next run or never.
  enum class Retry { NextRun, Never };
  void ReportFailure(std::string_view text, Retry retry = Retry::NextRun);
  // For a change that the file layer could not store: the log has the file and the reason, the reply the action.
  void ReportUnable(std::string_view action, const IoResult& failure);
  // True when the operator allows a command; otherwise that is the reply.
  bool Permits(AreaMgrCommand option, std::string_view command);

 private:
  struct RobotReply {
    PacketRecord Header;
    MessageText Text;
  };

  std::string_view RobotName() const { return kind_ == RobotKind::FileEchoes ? "GORVAN" : "AreaMgr"; }
  void OpenRobotReply(const NodeMGRrec& reader, std::string_view subject);
  void ReplyCommandDisabled(std::string_view command);

  const AreaMgrServices& services_;
  RobotKind kind_;
  StoredNode node_;
  std::optional<NodeMGRrec> maintainer_;
  std::string msgId_;
  std::vector<RobotReply> replies_;
  bool done_ = true;
};

}  // namespace gorvan::areamgr
