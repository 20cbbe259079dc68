#include "msgbase/packet_record.h"

namespace gorvan {

PacketRecord InitPacketRecord(const netaddress& orig, const netaddress& dest, std::string_view subject,
                              std::string_view toName, std::string_view fromName) {
  PacketRecord hdr;
  hdr.Orig = orig;
  hdr.Dest = dest;
  hdr.Subject = subject;
  hdr.ToName = toName;
  hdr.FromName = fromName;
  return hdr;
}

}  // namespace gorvan
