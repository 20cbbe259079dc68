#pragma once

#include <string_view>

#include "msgbase/internet/file_requests.h"
#include "msgbase/internet/mail_sender.h"

namespace gorvan::internet {

// Picks the transfer mails and file requests out of the incoming mail. A mail is removed only when all that it calls
// for has been done; otherwise the next scan meets it again.
class Reception {
 public:
  Reception(const Config& config, Log& log, RunCounters& counters, MailSender& sender, FileRequests& requests)
      : config_(config), log_(log), counters_(counters), sender_(sender), requests_(requests) {}

  void ScanIncomingMail();

 private:
  // Each is true when the mail has been dealt with.
  bool Handle(const gvSMTPobj& mail, std::string_view mailFile);
  bool HandleTransfer(const gvSMTPobj& mail);
  bool HandlePart(const gvSMTPobj& mail);
  bool Answer(const gvSMTPobj& mail, InternetMessageType kind);

  IoResult Store(const gvSMTPobj& mail) const;
  enum class Record { No, Yes };
  bool IsDuplicateTransfer(const gvSMTPobj& mail, Record record) const;

  const Config& config_;
  Log& log_;
  RunCounters& counters_;
  MailSender& sender_;
  FileRequests& requests_;
};

}  // namespace gorvan::internet
