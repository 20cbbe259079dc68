#include "msgbase/internet/reception.h"

#include "config/databases/btree.h"
#include "msgbase/internet/client/inbox.h"
#include "msgbase/internet/log_lines.h"
#include "msgbase/internet/spool_files.h"
#include "shared/crc32.h"

namespace gorvan::internet {

using enum InternetMessageType;

void Reception::ScanIncomingMail() {
  const GORVANcfg& setup = config_.Setup();
  const std::string folder = ClientFolder(config_, setup.Internet.ClientPath);
  if (folder.empty()) return;
  const std::unique_ptr<Inbox> inbox = OpenInbox(setup.Internet.ClientKind, folder, setup.Internet.InExtension);
  std::optional<SMTPobj> mail = inbox->ReadNext();
  if (mail) log_.Show("Scanning incoming emails");
  for (; mail; mail = inbox->ReadNext()) {
    if (Handle(ParseTransferLines(std::move(*mail), setup.MainAddress()), inbox->MailFile())) {
      Check(log_, inbox->RemoveMessage(), "remove the mail in " + inbox->MailFile());
    }
  }
}

bool Reception::Handle(const gvSMTPobj& mail, std::string_view mailFile) {
  if (mail.Id.IdDate != 0) {
    LogIncomingMail(log_, mail, config_.Setup().Internet.ClientKind, mailFile);
    ++counters_.InetRcvdCount;
    return HandleTransfer(mail);
  }
  if (!requests_.Takes(mail)) return false;
  ++counters_.InetFreqCount;
  return requests_.ProcessInternetRequest(mail);
}

bool Reception::HandleTransfer(const gvSMTPobj& mail) {
  switch (mail.MsgType) {
    case imt_Ack:
      ++counters_.InetAckCount;
      return sender_.SetInternetLogState(mail.Id, InternetResultCode::irc_Acknowledged);
    case imt_Err:
      ++counters_.InetErrCount;
      return sender_.SetInternetLogState(mail.Id, InternetResultCode::irc_Error);
    default:
      return HandlePart(mail);
  }
}

bool Reception::HandlePart(const gvSMTPobj& mail) {
  if (!IsSoundPart(mail)) {
    ++counters_.InetCorruptCount;
    LogMailError(log_, mail.MsgType == imt_File ? "File part corrupt" : "message part corrupt");
    return Answer(mail, imt_Err);
  }
  if (IsDuplicateTransfer(mail, Record::No)) {
    ++counters_.InetDupeCount;
    LogMailError(log_, "Duplicate message");
  } else {
    if (!Check(log_, Store(mail), "store the part in the Internet spool file")) return false;
    IsDuplicateTransfer(mail, Record::Yes);
  }
  return Answer(mail, imt_Ack);
}

// Waiting for an address that can never be answered would keep the mail for ever.
bool Reception::Answer(const gvSMTPobj& mail, InternetMessageType kind) {
  if (sender_.CanAddress(mail.HdrFrom)) return sender_.SendTransferReply(mail, kind);
  LogUnusableAddress(log_, mail.HdrFrom);
  return true;
}

IoResult Reception::Store(const gvSMTPobj& mail) const {
  Result<SpoolFiles> spool = SpoolFiles::OpenInternetSpool(config_.SystemDir());
  if (!spool) return spool.Error();
  const IoResult added = spool->AddSpoolPart(mail, log_.GetClock().NowPacked());
  return added ? spool->CloseInternetSpool() : added;
}

// Without the file every part counts as new, which at worst delivers something twice.
bool Reception::IsDuplicateTransfer(const gvSMTPobj& mail, Record record) const {
  // Identifiers are unique only among those of one sender.
  const std::uint32_t key = StrCrc32(mail.HdrFrom + InternetMsgIdText(mail.Id));
  const std::string dupes = config_.SystemDir() + "FILEDUPE.GVN";
  try {
    gvDataBase seen;
    if (!Check(log_, seen.Open(dupes), "open " + dupes)) return false;
    const bool known = seen.Search(key);
    if (!known && record == Record::Yes) seen.Insert(key);
    Check(log_, seen.Close(), "close " + dupes);
    return known;
  } catch (const IoError& error) {
    Check(log_, error.Result(), "use " + dupes);
    return false;
  }
}

}  // namespace gorvan::internet
