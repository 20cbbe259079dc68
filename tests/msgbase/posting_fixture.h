#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "msgbase/pkt/pkt_reader.h"
#include "msgbase/poster.h"
#include "shared/identity.h"
#include "support/station.h"

namespace gorvan::test {

// The little-endian image of some 16-bit words.
inline std::string Words(std::initializer_list<unsigned> words) {
  std::string bytes;
  for (const unsigned word : words) bytes += {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
  return bytes;
}

inline std::string NulPadded(std::string text, std::size_t size) {
  text.resize(size);
  return text;
}

// The messages of a packet that must be sound.
inline std::vector<TPktMessage> MessagesOfPacket(const std::string& path) {
  PktReader packet = *PktReader::CreateReadOnly(path);
  std::vector<TPktMessage> messages;
  while (auto message = packet.ReadMessage()) messages.push_back(*message);
  EXPECT_FALSE(packet.IsDamaged()) << path;
  EXPECT_TRUE(packet.Eof()) << path;
  return messages;
}

// A station and its poster, whose first MSGID serial is 586570e4: the DOS stamp of the test time.
class PostingFixture : public testing::Test {
 protected:
  GORVANcfg& Settings() { return station.Open().Setup(); }

  MessageText TextOf(std::string_view lines) const {
    MessageText text = poster.OpenMsgText();
    text.WriteMsgText(lines);
    return text;
  }

  // "one", "two" and "three", in a part each.
  static MessageText ThreeParts() {
    MessageText text(64);
    for (const char* line : {"one\r", "two\r"}) {
      BreakFlags flags{.ForceBreak = true};
      text.WriteMsgLine(line, flags);
    }
    text.WriteMsgLine("three\r");
    return text;
  }

  Station station;
  TempDir& dir = station.dir;
  Poster poster{station.Open(), station.log, station.counters, 0};
  PacketRecord hdr = InitPacketRecord(kHub, kLink, "Report", "Ann", "Bob");
  const std::string closingKludges = "\001CHRS: IBMPC 2\r\001PID: GORVAN " + VersionText() + "\r";
};

}  // namespace gorvan::test
