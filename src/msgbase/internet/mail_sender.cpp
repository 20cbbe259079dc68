#include "msgbase/internet/mail_sender.h"

#include <limits>

#include "msgbase/internet/log_lines.h"
#include "shared/files/file_operations.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"

namespace gorvan::internet {

using enum InternetResultCode;

MailSender::MailSender(Config& config, Log& log, RunCounters& counters)
    : config_(config),
      settings_(config.Setup().Internet),
      log_(log),
      counters_(counters),
      sent_(config.SystemDir(), log.GetClock()) {}

std::optional<std::uint32_t> MailSender::NextMessageSerial(std::uint32_t count) {
  auto first = static_cast<std::uint32_t>(settings_.NextSerial);
  if (first == 0 || first > std::numeric_limits<std::uint32_t>::max() - count) first = 1;
  settings_.NextSerial = static_cast<std::int32_t>(first + count);
  const IoResult saved = config_.SaveSetupRecord();
  if (saved) return first;
  ++failures_;
  log_.WriteLog(0, LogSet::Main, '?', UnableText("save the serial number of internet mail", saved));
  return std::nullopt;
}

SMTPobj MailSender::NewMail(std::string_view to, std::uint32_t serial) const {
  const FileTime now = log_.GetClock().NowPacked();
  SMTPobj mail;
  mail.HdrTo = to;
  mail.HdrFrom = settings_.OwnAddress;
  mail.HdrDate = MailDateText(now, config_.Setup().UtcOffset, settings_.ClientKind);
  mail.HdrMessageId = MailMessageIdText(now, settings_.OwnAddress, serial);
  mail.HdrOrganization = config_.Setup().SystemName;
  mail.HdrXMailer = Concat(ProgramName, ' ', VersionText());
  return mail;
}

bool MailSender::SendInternetMessage(const SMTPobj& mail, const std::optional<MessageId>& logAs) {
  if (!WriteMessage(mail)) return false;
  ++counters_.InetSentCount;
  if (logAs) KeepCopy(mail, *logAs);
  return true;
}

bool MailSender::SendTransferReply(const gvSMTPobj& received, InternetMessageType kind) {
  const std::optional<std::uint32_t> serial = NextMessageSerial();
  if (!serial) return false;
  SMTPobj reply = NewMail(received.HdrFrom, *serial);
  reply.HdrSubject = InternetMsgTypeName(kind);
  reply.Body = TransferReplyLine(kind, received.Id);
  log_.WriteLog(0, LogSet::Main, '#', Concat("  Send: ", reply.HdrSubject, " reply"));
  return WriteMessage(reply);
}

bool MailSender::SetInternetLogState(const MessageId& id, InternetResultCode state) {
  return Check(log_, sent_.SetInternetLogState(id, state), "update the internet log " + sent_.FileName());
}

void MailSender::ProcessInternetLog() {
  log_.Show("Processing internet log file");
  Check(log_, sent_.Rewrite([this](InternetLogRecord& record) { return Review(record); }),
        "update the internet log " + sent_.FileName());
}

Outbox& MailSender::ClientOutbox() {
  if (!outbox_) {
    outbox_.emplace(OutboxSettings{.ClientKind = settings_.ClientKind,
                                   .MailDir = ClientFolder(config_, settings_.ClientOutPath),
                                   .MailExt = settings_.OutExtension.Str(),
                                   .UucpSystem = settings_.UucpName.Str(),
                                   .ClientText = settings_.ClientText.Str(),
                                   .UtcOffset = config_.Setup().UtcOffset},
                    log_.GetClock());
  }
  return *outbox_;
}

Outbox& MailSender::Copies() {
  if (!copies_) {
    copies_.emplace(OutboxSettings{.MailDir = config_.HostDirectoryOrSystemDir(settings_.SentFilesPath),
                                   .MailExt = settings_.OutExtension.Str()},
                    log_.GetClock());
  }
  return *copies_;
}

bool MailSender::WriteMessage(const SMTPobj& mail) {
  if (!CanAddress(mail.HdrTo)) {
    LogUnusableAddress(log_, mail.HdrTo);
  } else if (Check(log_, ClientOutbox().Write(mail).Error(),
                   Concat("write internet mail for ", OnOneLine(mail.HdrTo), " in ",
                          ClientOutbox().Settings().MailDir))) {
    return true;
  }
  ++failures_;
  return false;
}

// The mail is on its way even when this fails. It only cannot be sent again.
void MailSender::KeepCopy(const SMTPobj& mail, const MessageId& id) {
  const Result<Path> copy = Copies().Write(mail);
  if (Check(log_, copy.Error(), "keep a copy of the mail in " + Copies().Settings().MailDir)) {
    Check(log_, sent_.Append(copy->Name(), id), "update the internet log " + sent_.FileName());
  }
}

Path MailSender::CopyOf(const InternetLogRecord& record) {
  return IsPlainFileName(record.CopyFile) ? Path(Concat(Copies().Settings().MailDir, record.CopyFile)) : Path();
}

bool MailSender::Review(InternetLogRecord& record) {
  if (record.LogState == irc_Acknowledged) {
    DiscardFile(CopyOf(record));
    return false;
  }
  if (record.ResendCount >= settings_.MaxResends) return true;
  if (record.LogState == irc_Error) {
    Resend(record, "Resending incorrectly received message", irc_Resent);
  } else if (IsOverdue(record)) {
    Resend(record, "Resending un-acknowledged message", irc_TimeOut);
  }
  return true;
}

bool MailSender::IsOverdue(const InternetLogRecord& record) {
  return settings_.ResendDays != 0 &&
         DaysBetweenPacked(record.StateTime, log_.GetClock().NowPacked()) > settings_.ResendDays &&
         FileExistsShort(CopyOf(record));
}

// A try that could not be written is not used up. One without a copy is, since the next would fare no better.
void MailSender::Resend(InternetLogRecord& record, std::string_view logLine, InternetResultCode newState) {
  log_.WriteLog(0, LogSet::Main, '#', logLine);
  if (!ResendStoredMessage(record) && NameExists(CopyOf(record))) return;
  ++counters_.InetResentCount;
  record.LogState = newState;
  record.StateTime = log_.GetClock().NowPacked();
  ++record.ResendCount;
}

bool MailSender::ResendStoredMessage(const InternetLogRecord& record) {
  const Result<std::string> copy = ReadWholeFile(CopyOf(record));
  if (!Check(log_, copy.Error(), Concat("read the copy ", record.CopyFile))) return false;
  SMTPobj mail = ParseMail(*copy);
  mail.KeepLines = true;
  return WriteMessage(mail);
}

std::string ClientFolder(const Config& config, std::string_view configured) {
  const bool namesMailbox = config.Setup().Internet.ClientKind == pop_style::pop_outlook;
  return namesMailbox ? config.HostPath(configured) : config.HostDirectory(configured);
}

}  // namespace gorvan::internet
