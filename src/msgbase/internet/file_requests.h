#pragma once

#include <string>
#include <string_view>

#include "msgbase/internet/internet_mail.h"
#include "msgbase/internet/mail_sender.h"
#include "msgbase/internet/transfer_writer.h"

namespace gorvan::internet {

// The text of the request list: the sender's address, and what follows "FREQ" on each line of the body that begins so.
std::string InternetRequestText(const SMTPobj& mail);

// Answers the mails with the subject "FREQ", which anybody may send.
class FileRequests {
 public:
  FileRequests(Config& config, Log& log, MailSender& sender, TransferWriter& writer)
      : config_(config), log_(log), sender_(sender), writer_(writer) {}

  void SetProcessor(InternetRequestProcessor processor) { processor_ = std::move(processor); }
  // It is a request, and there is a processor to hand it to.
  bool Takes(const SMTPobj& mail) const;

  // False when the list or a mail could not be written, so that the request should be tried again. True also for one
  // that can never be answered.
  [[nodiscard]] bool ProcessInternetRequest(const SMTPobj& mail);

 private:
  bool WriteInternetRequest(const SMTPobj& mail, const Path& list);
  void SendRequestedFiles(const Path& list, std::string_view address, const StoredNode& requester);

  Config& config_;
  Log& log_;
  MailSender& sender_;
  TransferWriter& writer_;
  InternetRequestProcessor processor_;
};

}  // namespace gorvan::internet
