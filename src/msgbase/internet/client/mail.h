// One internet mail, apart from the files of any mail client.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/path.h"

namespace gorvan::internet {

struct SMTPobj {
  std::string HdrFrom;
  std::string HdrFromName;
  std::string HdrTo;
  std::string HdrToName;
  std::string HdrDate;
  std::string HdrSubject;
  std::string HdrMessageId;  // without its angle brackets
  std::string HdrOrganization;
  std::string HdrXMailer;
  std::string HdrXUidl;
  // Of a mail that was read: its "Received:" lines, and the header lines that have no field here.
  std::vector<std::string> ReceivedLines;
  std::vector<std::string> OtherHeaders;

  // Its lines end in CR.
  std::string Body;
  // Long lines are written as they are, not wrapped: the body is for a program.
  bool KeepLines = false;
  // A file to send along; empty for none.
  Path Attachment;
};

// Where a mail was written, for the client's list of its mail.
struct MailPlace {
  Path MailFile;
  std::int64_t MsgStart = 0;
  // These two leave out what is not mail: a length or record head in front, and the client's own lines.
  std::int64_t HeaderLength = 0;
  std::int64_t MsgLength = 0;
};

// What separates the mails of a Eudora mailbox.
inline constexpr std::string_view kEudoraSeparator = "From \?\?\?@\?\?\?";

// Reads header and body. CR, LF, NUL and the pairs CR LF and LF CR each end a line. What does not fit is dropped: of a
// header value all after 255 characters, of each list of header lines after 2000, and of the body after 32000.
SMTPobj ParseMail(std::string_view text);

// A value with blanks for the characters that would end its line.
std::string OnOneLine(std::string_view value);

}  // namespace gorvan::internet
