/*
 * Joins the parts of the internet transfer behind one class and passes each call on to the part
 * that does the work. Parts owns them and holds references to the configuration, log and poster.
 * The constructor hooks the writer into the poster, and the destructor takes it out again.
 */
#include "msgbase/internet/internet_mail.h"

#include <utility>

#include "msgbase/internet/file_requests.h"
#include "msgbase/internet/mail_sender.h"
#include "msgbase/internet/reception.h"
#include "msgbase/internet/spool_passes.h"
#include "msgbase/internet/transfer_writer.h"

namespace gorvan {

struct InternetMail::Parts {
  Parts(Config& config, Log& log, RunCounters& counters, Poster& poster)
      : Settings(config.Setup().Internet),
        MainLog(log),
        Posting(poster),
        Sender(config, log, counters),
        Writer(config, log, poster, Sender),
        Requests(config, log, Sender, Writer),
        Receiver(config, log, counters, Sender, Requests) {}

  const InternetRec& Settings;
  Log& MainLog;
  Poster& Posting;
  // The order matters: members are built as declared and destroyed in reverse, and Writer,
  // Requests and Receiver are each handed members that stand above them.
  internet::MailSender Sender;
  internet::TransferWriter Writer;
  internet::FileRequests Requests;
  internet::Reception Receiver;
};

InternetMail::InternetMail(Config& config, Log& log, RunCounters& counters, Poster& poster)
    : parts_(std::make_unique<Parts>(config, log, counters, poster)) {
  // The poster keeps a function that holds this object's address, so the object must not move or
  // be copied while registered.
  poster.RegisterInternetWriter(
      [this](const PacketRecord& hdr, const MessageText& text) { return parts_->Writer.PostInternetMsg(hdr, text); });
}

// Runs while parts_ still exists, so the poster loses the function before the writer behind it is
// gone.
InternetMail::~InternetMail() { parts_->Posting.RegisterInternetWriter({}); }

void InternetMail::SetRequestProcessor(InternetRequestProcessor processInternetFileRequest) {
  parts_->Requests.SetProcessor(std::move(processInternetFileRequest));
}

bool InternetMail::SendFileToNode(const Path& file, bool encode, const NodeMGRrec& node) {
  return parts_->Writer.SendFileToNode(file, encode, node);
}

void InternetMail::ScanIncomingMail() { parts_->Receiver.ScanIncomingMail(); }

void InternetMail::ProcessInternetSpool(std::string_view spoolFolder, std::string_view fileFolder) {
  // Without the qualifier the name would find this method itself, which takes only two arguments.
  internet::ProcessInternetSpool(spoolFolder, fileFolder, parts_->Posting, parts_->MainLog);
}

void InternetMail::PurgeInternetSpool(std::string_view spoolFolder) {
  internet::PurgeInternetSpool(spoolFolder, parts_->Settings.SpoolKeepDays, parts_->MainLog);
}

void InternetMail::ProcessInternetLog() { parts_->Sender.ProcessInternetLog(); }

}  // namespace gorvan
