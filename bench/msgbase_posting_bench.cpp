// Posting stays linear in the number of messages, and passing mail on costs little more than writing it.
#include <stdexcept>
#include <string>

#include "msgbase/poster.h"
#include "ratio.h"
#include "support/station.h"

namespace gorvan::bench {
namespace {

// Times 8,000 messages against 2,000 for three kinds of target, and 20,000 messages into one open
// packet against bare writes of the same body. Stations, headers and the body are made before the
// clock starts. Each result goes through this check, since a post that fails early would otherwise
// count as a quick one.
void Require(bool done) {
  if (!done) throw std::runtime_error("a message was not written");
}

std::string Body() {
  // The body grows by whole lines until it has at least 1,600 bytes: 25 bytes of MSGID and 23
  // lines of 71 bytes make 1,658.
  std::string body = "\001MSGID: 2:280/1 12345678\r";
  while (body.size() < 1600) body += "A line of a message, about as long as people write them in their mail.\r";
  return body;
}

Workload Posting(int count, PostOptions options, const char* target) {
  return [=](Stopwatch& watch) {
    test::Station station(test::kHub, test::RamDisk());
    Poster poster(station.Open(), station.log, station.counters);
    PacketRecord hdr = InitPacketRecord(test::kHub, test::kLink, "Subject", "Ann", "Bob");
    hdr.Target = station.dir / target;
    MessageText text = poster.OpenMsgText();
    text.WriteMsgText(Body());
    watch.Time([&] {
      // Posts the same text each time and without a batch, unlike PassOn.
      for (int i = 0; i < count; ++i) Require(poster.PostMessage(hdr, text, options));
    });
  };
}

void CompareSizes(const std::string& place, PostOptions options, const char* target) {
  Compare({"8,000 messages into " + place + " against 2,000", Posting(8000, options, target),
           Posting(2000, options, target), 5});
}

constexpr int kPassedOn = 20'000;

void PassOn(Stopwatch& watch) {
  test::Station station(test::kHub, test::RamDisk());
  Poster poster(station.Open(), station.log, station.counters);
  PacketRecord hdr = InitPacketRecord(test::kHub, test::kLink, "Subject", "Ann", "Bob");
  hdr.Target = station.dir / "out/A.QQQ";
  hdr.AreaTag = "TALK";
  hdr.HasSeenBy = true;
  const std::string body = Body();
  const std::string tid = MakeTidKludge();
  watch.Time([&] {
    Poster::Batch batch(poster);
    for (int i = 0; i < kPassedOn; ++i) {
      // A new text for every message keeps anything added to one from reaching the next, and its
      // making is part of the measured cost.
      MessageText text;
      text.WriteMsgText(body);
      // Moves the date on by a second, so that no two messages have the same header.
      hdr.DateWritten = test::kTestTime + i;
      Require(poster.WriteMsgToPacket(hdr, text, tid));
    }
    Require(batch.Finish());
  });
}

void BareWrites(Stopwatch& watch) {
  const test::TempDir dir(test::RamDisk());
  File file = *File::CreateExclusive(dir / "bare");
  const std::string body = Body();
  watch.Time([&] {
    // Writes the bodies end to end through one open file, about 33 MB in all.
    for (int i = 0; i < kPassedOn; ++i) file.WriteAt(i * std::ssize(body), body).OrThrow();
  });
}

}  // namespace

void RegisterRatios() {
  CompareSizes("the netmail folder", {}, "");
  CompareSizes("a *.MSG area", {.Echo = true, .Base = MsgBaseType::Msg}, "msgbase/");
  CompareSizes("one packet", {.Base = MsgBaseType::Pkt}, "out/A.QQQ");
  Compare({"20,000 messages into an open packet against bare writes", PassOn, BareWrites, 3});
}

}  // namespace gorvan::bench
