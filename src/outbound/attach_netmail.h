// The file-attach netmail: the way to send files that works with every mailer, and over the internet.
#pragma once

#include <string>
#include <vector>

#include "msgbase/poster.h"
#include "shared/records/node.h"

namespace gorvan {

struct FileAttachMsg {
  // Whole paths. Without any, the message is an announcement.
  std::vector<std::string> Files;
  netaddress From;
  FlavourTypeSet Flavours;
  // It stays hidden from the mailer until Poster::CommitTempMsgFile.
  bool Deferred = false;
  bool ViaInternet = false;

  std::string Subject() const;
};

enum class [[nodiscard]] AttachResult{
    Attached,
    Unfit,   // a path is too long for a subject or holds a blank; trying again would not help
    Failed,  // something could not be written
};

std::string FileAttachSender();

// Writes the netmail to the system's SysOp. Both kinds of failure are logged.
AttachResult SendFileAttachMsg(Poster& poster, Log& log, const NodeMGRrec& node, const FileAttachMsg& message,
                               const MessageText& text = MessageText());

}  // namespace gorvan
