// Netmail as a mailer or an editor leaves it in the folder.
#pragma once

#include <string>

#include "msgbase/msg/msg_file.h"
#include "support/station.h"

namespace gorvan::test {

struct StoredNetmail {
  netaddress Orig = kHub;
  netaddress Dest = kLink;
  std::string From = "Alice";
  std::string To = "Bob";
  std::string Subject = "Hello";
  MsgAttributes Attributes = {MsgAttribute::Local};
  // Follows the INTL, FMPT and TOPT lines.
  std::string Text = "Some text.\r";
  std::string Date = "04 Mar 24  10:20:30";

  // The contents of its *.MSG file.
  std::string Encoded() const;
};

}  // namespace gorvan::test
