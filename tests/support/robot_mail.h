// Netmail to the robots, and what they answer.
#pragma once

#include <string>
#include <string_view>

#include "msgbase/msg/msg_file.h"
#include "shared/address.h"
#include "shared/text/concat.h"

namespace gorvan::test {

// The contents of a *.MSG file as it arrives from another system.
inline std::string RequestMessage(const netaddress& from, const netaddress& to, std::string_view toName,
                                  std::string_view subject, std::string_view text) {
  TMsgMessage message;
  message.Header.FromName = "Ann Sender";
  message.Header.ToName = toName;
  message.Header.Subject = subject;
  message.Header.OrigNet = from.Net;
  message.Header.OrigNode = from.Node;
  message.Header.DestNet = to.Net;
  message.Header.DestNode = to.Node;
  message.Text = Concat("\001MSGID: ", AddressToStr(from), " 0000abcd\r", text);
  return EncodeMsgFile(message);
}

}  // namespace gorvan::test
