// What the internet transfer writes into the main log about its mails and its failures.
#pragma once

#include <string_view>

#include "msgbase/internet/transfer_mail.h"
#include "shared/log.h"

namespace gorvan::internet {

// "UUCP" or "SMTP".
std::string_view TransportName(pop_style client);

void LogIncomingMail(Log& log, const gvSMTPobj& mail, pop_style client, std::string_view mailFile);

// What is wrong with a mail.
void LogMailError(Log& log, std::string_view error);
void LogUnusableAddress(Log& log, std::string_view address);

// Logs a failure as "Unable to <action>; IO error 5 (Permission denied)". The file that the failure was met on follows
// the action when the action names neither it nor its directory. True for a success.
bool Check(Log& log, const IoResult& result, std::string_view action);

}  // namespace gorvan::internet
