#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "msgbase/internet/client/outbox.h"
#include "msgbase/internet/internet_log.h"
#include "msgbase/internet/transfer_mail.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan::internet {

// The way out for every mail: new ones, answers and resends. Whatever fails here has been logged.
class MailSender {
 public:
  MailSender(Config& config, Log& log, RunCounters& counters);

  // Takes `count` consecutive serial numbers, none of them 0, and gives the first. They are saved as taken before any
  // is used; nothing when that fails.
  std::optional<std::uint32_t> NextMessageSerial(std::uint32_t count = 1);
  // A mail from this system, dated now, without names, subject and body.
  SMTPobj NewMail(std::string_view to, std::uint32_t serial) const;
  // Mail to any other address fails, however often it is tried.
  bool CanAddress(std::string_view address) { return ClientOutbox().CanAddress(address); }

  // True when the mail client has the mail. With an identifier, a copy is kept and logged until it is acknowledged.
  [[nodiscard]] bool SendInternetMessage(const SMTPobj& mail, const std::optional<MessageId>& logAs = {});
  // Answers a part with an imt_Ack or an imt_Err, which is neither counted nor logged for resending.
  [[nodiscard]] bool SendTransferReply(const gvSMTPobj& received, InternetMessageType kind);

  // Notes the answer to a mail, for the next ProcessInternetLog.
  [[nodiscard]] bool SetInternetLogState(const MessageId& id, InternetResultCode state);
  void ProcessInternetLog();

  // How often in this run a mail could not be written.
  int Failures() const { return failures_; }

 private:
  Outbox& ClientOutbox();
  Outbox& Copies();
  bool WriteMessage(const SMTPobj& mail);
  void KeepCopy(const SMTPobj& mail, const MessageId& id);
  Path CopyOf(const InternetLogRecord& record);
  bool Review(InternetLogRecord& record);
  bool IsOverdue(const InternetLogRecord& record);
  void Resend(InternetLogRecord& record, std::string_view logLine, InternetResultCode newState);
  bool ResendStoredMessage(const InternetLogRecord& record);

  Config& config_;
  InternetRec& settings_;
  Log& log_;
  RunCounters& counters_;
  InternetLog sent_;
  std::optional<Outbox> outbox_;
  std::optional<Outbox> copies_;
  int failures_ = 0;
};

// A configured mail folder as Outbox and OpenInbox take it.
std::string ClientFolder(const Config& config, std::string_view configured);

}  // namespace gorvan::internet
