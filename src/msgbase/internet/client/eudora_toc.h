// Eudora's tables of contents, OUT.TOC and IN.TOC: a header, and an entry for each mail of the mailbox beside it.
#pragma once

#include <cstdint>
#include <string_view>

#include "msgbase/internet/client/mail.h"
#include "shared/files/file.h"

namespace gorvan::internet {

// Adds the entry of a mail that was just written. An empty table gets its header first.
IoResult EudoraWriteToc(File& toc, const SMTPobj& mail, const MailPlace& place, FileTime now, int utcOffset);

// Follows the cutting of `length` bytes at `msgStart` out of the folder's IN.MBX: the entry of that mail goes, and
// those of the mails behind it move back. A folder without a table needs nothing done.
IoResult EudoraRemoveTocEntry(std::string_view folder, std::int64_t msgStart, std::int64_t length);

}  // namespace gorvan::internet
