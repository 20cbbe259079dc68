// A stored netmail as the scan sees it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/stored.h"
#include "msgbase/msg/msg_file.h"
#include "outbound/mailers/attachment.h"

namespace gorvan {

class Config;
class StationPlaces;
struct GORVANcfg;

struct AddressKludges {
  netaddress Orig;
  netaddress Dest;
  std::string Flags;
};

// From the header and the kludges with which the text begins. INTL comes before MSGID.
AddressKludges ReadAddressKludges(const TMsgMessage& message, const netaddress& mainAddress);

// It is one of the own addresses taken with the setup's point number.
bool IsToOwnAddress(const GORVANcfg& setup, const netaddress& destination);

struct ScannedMessage : AddressKludges {
  // The message must outlive this.
  ScannedMessage(const TMsgMessage& message, std::string fileName, Config& config);

  bool Has(MsgAttribute attribute) const { return Stored.Header.Attribute.Has(attribute); }
  // The words of a file attach's subject; none for other mail.
  std::vector<std::string_view> AttachedNames() const;
  // The files behind those words, with what FLAGS wants done after sending. Those that are not there to be sent are
  // left out, and a message that was not written here can name nothing but files of the inbounds.
  std::vector<Attachment> AttachedFiles(const StationPlaces& places) const;

  const TMsgMessage& Stored;
  // Without the directory.
  std::string FileName;
  // In upper case, trimmed, and without a final "+".
  std::string FromName;
  std::string ToName;
  // Of the destination.
  StoredNode Node;
};

// What the value of a FLAGS kludge asks for.
AfterSending AfterSendingOfFlags(std::string_view flags);

}  // namespace gorvan
