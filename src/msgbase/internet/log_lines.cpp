/*
 * Writes the log lines that the internet mail code shares: the heading of an incoming mail, mail
 * errors and failed file operations.
 */
#include "msgbase/internet/log_lines.h"

#include "shared/text/concat.h"

namespace gorvan::internet {
namespace {

// The empty first line sets each mail's block apart from what was logged before.
void LogMail(Log& log, std::string_view title, std::string_view party, InternetMessageType kind) {
  log.WriteLog(0, LogSet::Main, '#', "");
  log.WriteLog(0, LogSet::Main, '#', title);
  log.WriteLog(0, LogSet::Main, '#', party);
  log.WriteLog(0, LogSet::Main, '#', Concat("  Type: ", InternetMsgTypeName(kind)));
}

}  // namespace

std::string_view TransportName(pop_style client) { return client == pop_style::pop_uucp ? "UUCP" : "SMTP"; }

void LogIncomingMail(Log& log, const gvSMTPobj& mail, pop_style client, std::string_view mailFile) {
  LogMail(log, Concat("Processing incoming ", TransportName(client), " message ", mailFile), "  From: " + mail.HdrFrom,
          mail.MsgType);
}

void LogMailError(Log& log, std::string_view error) { log.WriteLog(0, LogSet::Main, '!', Concat("  Err : ", error)); }

void LogUnusableAddress(Log& log, std::string_view address) {
  // The address comes from a mail, so it is put on one line to keep the entry whole.
  LogMailError(log, Concat("Unusable e-mail address '", OnOneLine(address), '\''));
}

// Passes success through in silence, so that callers can use it as a condition.
bool Check(Log& log, const IoResult& result, std::string_view action) {
  if (result) return true;
  const Path& file = result.Location();
  // The path is added only if the action does not contain its directory already: "create " with
  // the full path is not followed by that path again.
  const bool named = file.Text().empty() || action.find(file.Directory()) != std::string_view::npos;
  log.WriteLog(
      0, LogSet::Main, '?',
      Concat("Unable to ", action, named ? "" : " ", named ? "" : file.Text(), "; IO error ", result.CodeText()));
  return false;
}

}  // namespace gorvan::internet
