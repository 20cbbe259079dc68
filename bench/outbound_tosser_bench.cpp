// Tossing a day's echomail: each message goes into its JAM area and to the area's three other links.

#include <stdexcept>

#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/message_bases.h"
#include "outbound/echomail/tosser.h"
#include "ratio.h"
#include "shared/text/concat.h"
#include "support/packet_bytes.h"
#include "support/station.h"

namespace gorvan::bench {
namespace {

// Times the tossing of 20 packets with 1,000 messages each, against plain appends to open files.
// Prepare lays out the areas, their empty bases and the packets before the clock starts. Toss runs
// the tosser and afterwards checks its counts and the stored bases, so that lost mail fails the
// run.
constexpr int kMessages = 20000;
constexpr int kAreas = 20;
constexpr int kPerPacket = 1000;
constexpr std::size_t kBodySize = 1600;
constexpr std::array kLinks{netaddress{2, 280, 1, 0}, netaddress{2, 280, 2, 0}, netaddress{2, 280, 3, 0}};
// Linked to every area like the three others, but the source of all the mail, so a message has
// three links to go to and not four.
constexpr netaddress kSender{2, 280, 4, 0};

std::string Body(int number) {
  // The number makes each MSGID different. Toss turns the dupe check on, and equal messages could
  // be taken for dupes.
  std::string body = Concat("\x01MSGID: 2:280/4 ", number, "\r");
  while (body.size() < kBodySize) body += "The quick brown fox jumps over the lazy dog, and again.\r";
  // The SEEN-BY line must not name any of the three links, since a node named there counts as
  // having the message already.
  return body + " * Origin: Bench (2:280/4)\rSEEN-BY: 280/4 100\r\x01PATH: 280/4\r";
}

std::string BasePath(const test::Station& station, int area) { return station.dir / Concat("jam/", area, "/base"); }

// The bases exist, empty, as the tosser never creates one.
test::Station& Prepare(test::Station& station) {
  for (int area = 0; area < kAreas; ++area) {
    EchoMGRrec& echo = station.AddMsgArea(Concat("AREA", area), {kLinks[0], kLinks[1], kLinks[2], kSender});
    echo.BaseType = MsgBaseType::Jam;
    echo.BasePath = BasePath(station, area);
    for (const char* extension : {".JHR", ".JDT", ".JDX"})
      station.dir.Write(Concat("jam/", area, "/base", extension), "");
  }
  for (int packet = 0; packet < kMessages / kPerPacket; ++packet) {
    std::string bytes = test::PacketHeader(kSender, test::kHub);
    for (int message = packet * kPerPacket; message < (packet + 1) * kPerPacket; ++message) {
      // Neighbouring messages go to different areas: message 21 goes to AREA1, message 22 to
      // AREA2. Each packet brings 50 messages for every area.
      bytes += test::PackedMessage(kSender, test::kHub, Concat("AREA:AREA", message % kAreas, '\r', Body(message)),
                                   Concat("Number ", message));
    }
    // Starting at 1000 gives all the names four digits, from 1000.pkt to 1019.pkt, so their order
    // by name is also their order by number.
    station.dir.Write(Concat("in/", 1000 + packet, ".pkt"), bytes + std::string(test::kPacketEnd));
  }
  return station;
}

void Toss(Stopwatch& watch) {
  test::Station station(test::kHub, test::RamDisk());
  Config& config = Prepare(station).Open();
  Poster poster(config, station.log, station.counters);
  RegisterMessageBases(poster, config, station.log);
  Tosser tosser(config, station.log, poster, true);
  watch.Time([&] { tosser.TossPacketDir(); });
  if (tosser.Counts().Tossed != kMessages || tosser.Counts().Exported != kMessages * 3) {
    throw std::runtime_error("not tossed");
  }
  for (int area = 0; area < kAreas; ++area) {
    TJamBase base(BasePath(station, area), station.clock);
    // Opens each base afresh from its files, where 1,000 of the 20,000 messages must be found.
    if (!base.OpenReadOnly() || base.MsgCount() != kMessages / kAreas) throw std::runtime_error("not stored");
    base.Close().OrThrow();
  }
}

// Six appends per message to files that are open already: header, text and index of its base, and a packet per link.
void Bare(Stopwatch& watch) {
  test::Station station(test::kHub, test::RamDisk());
  std::vector<File> files;
  // Makes 63 files: three for each area, then one for each link. Area 2 has files 6 to 8, and the
  // links have 60 to 62.
  for (int file = 0; file < kAreas * 3 + 3; ++file) {
    files.push_back(*File::CreateExclusive(Path::Exact(station.dir / Concat("bare", file))));
  }
  const std::string body = Body(0);
  watch.Time([&] {
    for (int message = 0; message < kMessages; ++message) {
      const int area = message % kAreas;
      bool written = files[area * 3].Append(std::string(76, 'h')) && files[area * 3 + 1].Append(body) &&
                     files[area * 3 + 2].Append(std::string(8, 'i'));
      // The append stands before `written`, so it is carried out even when an earlier one has
      // failed, and the failure is still kept.
      for (int link = 0; link < 3; ++link) written = files[kAreas * 3 + link].Append(body) && written;
      if (!written) throw std::runtime_error("not written");
    }
  });
}

}  // namespace

void RegisterRatios() {
  Compare({.Name = "toss 20,000 messages into 20 JAM areas for 3 links / six appends a message",
           .Subject = Toss,
           .Baseline = Bare,
           .AtMost = 3,
           .MegabytesAtMost = 32});
}

}  // namespace gorvan::bench
