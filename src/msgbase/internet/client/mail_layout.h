// The text of an outgoing mail as each mail client wants it.
#pragma once

#include <string>
#include <string_view>

#include "msgbase/internet/client/mail.h"
#include "shared/files/text_file.h"
#include "shared/records/internet_setup.h"

namespace gorvan::internet {

// Writes header, body and attachment, and sets the two lengths of the place. Fails when the attachment cannot be read;
// failed writes are the writer's to report.
IoResult WriteMailText(const SMTPobj& mail, pop_style kind, std::string_view uucpSystem, TextWriter& out,
                       MailPlace& place);

// What follows the at sign; all of an address that has none.
std::string DomainOf(std::string_view address);

}  // namespace gorvan::internet
