#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/internet/client/mail.h"
#include "shared/files/io_result.h"
#include "shared/records/internet_setup.h"

namespace gorvan::internet {

// So much of a mail is read: far more than any header together with the body that is kept.
inline constexpr std::int64_t kMostMailBytes = 128 * 1024;

// One walk through the mail that a client has fetched. Most of it is the operator's own, and stays byte for byte.
class Inbox {
 public:
  virtual ~Inbox() = default;

  // Nothing after the last mail, and when a mailbox cannot be read or is damaged.
  virtual std::optional<SMTPobj> ReadNext() = 0;
  // The name of the file that the last mail was read from.
  virtual std::string MailFile() const = 0;
  // Takes that mail out of the client's files and its list. The walk goes on behind it, also after a failure.
  virtual IoResult RemoveMessage() = 0;
};

// The folder is as it is on disk and ends in "/"; for Outlook it is the path of the mailbox pair without extensions.
// The extension is that of the files that hold one mail.
std::unique_ptr<Inbox> OpenInbox(pop_style kind, const std::string& folder, std::string_view extension);

// The kinds that keep all mail in one file, in mailboxes.cpp.
std::unique_ptr<Inbox> OpenNetTamerInbox(const std::string& folder);
std::unique_ptr<Inbox> OpenEudoraInbox(const std::string& folder);
std::unique_ptr<Inbox> OpenSoupInbox(const std::string& folder);
std::unique_ptr<Inbox> OpenOutlookInbox(const std::string& basePath);

}  // namespace gorvan::internet
