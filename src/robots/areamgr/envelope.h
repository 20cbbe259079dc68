#pragma once

#include <string>

#include "msgbase/msg/msg_file.h"
#include "shared/address.h"

namespace gorvan::areamgr {

// Whom a request is from and for.
struct Envelope {
  netaddress Origin;
  netaddress Destination;
  std::string MsgId;
  // The text of an address with a part that does not fit, which makes the request nobody's.
  std::string InvalidAddress;

  bool IsValid() const { return InvalidAddress.empty(); }
};

// The kludges count before the header, and for the origin MSGID before INTL. The main address supplies what both lack.
Envelope ReadEnvelope(const TMsgMessage& message, const netaddress& mainAddress);

}  // namespace gorvan::areamgr
