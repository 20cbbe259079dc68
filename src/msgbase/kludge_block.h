// The lines that the program puts around the text of its messages. Each ends in a CR.
#pragma once

#include <cstdint>
#include <string>

#include "msgbase/packet_record.h"
#include "shared/time/clock.h"

namespace gorvan {

struct GORVANcfg;

// The origin line is given by its number in the setup, 1 to 20, or by one of these.
inline constexpr std::uint8_t kRandomOrigin = 0;
// No kludges and no tear line either: the text brings its own.
inline constexpr std::uint8_t kTextAsItIs = 254;
inline constexpr std::uint8_t kNoOrigin = 255;

// Name and version.
std::string ProgramIdText();
std::string MakePidKludge();
// For the mail that is passed on.
std::string MakeTidKludge();

// The serials of one run's MSGIDs: the DOS stamp of the first message plus an offset, then steps of 1000.
class MsgIdSerial {
 public:
  // Keeps runs that start at the same moment from issuing equal MSGIDs, which peers would drop as duplicates.
  static std::uint32_t RandomOffset();

  MsgIdSerial(const Clock& clock, std::uint32_t offset) : clock_(clock), offset_(offset) {}

  std::uint32_t Next();

 private:
  std::uint32_t MsgIdTimeSerial() const;

  const Clock& clock_;
  std::uint32_t offset_;
  std::uint32_t serial_ = 0;
  bool started_ = false;
};

// MSGID, REPLY, for netmail the addresses and FLAGS, then CHRS and PID.
std::string KludgeBlockText(const GORVANcfg& setup, const PacketRecord& hdr, bool echo, std::uint32_t serial);

std::string TearOriginText(const GORVANcfg& setup, const netaddress& orig, bool tear, std::uint8_t origin);

}  // namespace gorvan
