// Appending does not slow down as a base grows, and a pack takes time in proportion to the base and little memory.
#include <stdexcept>
#include <vector>

#include "msgbase/bases/ezycom/ezycom_base.h"
#include "msgbase/bases/hudson/hudson_base.h"
#include "msgbase/bases/jam/jam_base.h"
#include "msgbase/bases/message_bases.h"
#include "msgbase/bases/pcboard/pcboard_base.h"
#include "msgbase/bases/squish/squish_base.h"
#include "msgbase/poster.h"
#include "ratio.h"
#include "support/station.h"

namespace gorvan::bench {
namespace {

// Measures how appending and packing scale in six message base formats, and what posting into JAM
// costs against plain writes. Site supplies the empty files, Fill opens a base, appends to it and
// closes it, and CompareFormat makes both comparisons for a format out of these. Each step gets a
// new base object from the `make` function, so messages pass from one step to the next through the
// files alone.
constexpr int kLargeBase = 50'000;
constexpr int kAppends = 5'000;

void Require(bool condition) {
  if (!condition) throw std::runtime_error("the workload failed");
}

// A station with an empty base of each kind.
class Site : public test::Station {
 public:
  Site() : Station(test::kHub, test::RamDisk()) {
    // These bases are found by a common path to which an extension is added. The empty string
    // stands for the file that has none.
    for (const char* extension : {".SQD", ".SQI", ".JHR", ".JDT", ".JDX", "", ".IDX"})
      dir.Write(Named() + extension, "");
    // These bases are found by their directory and have fixed file names. Writing both extensions
    // lets one Site serve Hudson, which uses BBS, and GoldBase, which uses DAT.
    for (const std::string name : {"MSGINFO", "MSGIDX", "MSGHDR", "MSGTXT", "MSGTOIDX"}) {
      for (const char* extension : {".BBS", ".DAT"}) dir.Write(Directory() + name + extension, "");
    }
  }

  std::string Directory() const { return dir / "msgbase/"; }
  std::string Named() const { return Directory() + "ECHO"; }
};

template <typename Base>
void Fill(Base base, int count, std::size_t textLength) {
  Require(base.OpenReadWrite());
  // Takes the message type of the format from what ReadMessage returns. The call stands inside
  // decltype, so it is never carried out and nothing is read.
  typename decltype(base.ReadMessage(0))::value_type message;
  message.Text.assign(textLength, 'x');
  for (int n = 0; n < count; ++n) Require(static_cast<bool>(base.AppendMessage(message)));
  base.Close().OrThrow();
}

// `make` gives a site's base; what follows it is passed on to Pack.
template <typename Make, typename... Rest>
void CompareFormat(const std::string& name, std::size_t textLength, Make make, Rest... rest) {
  const auto appendTo = [=](int existing) {
    return [=](Stopwatch& watch) {
      Site site;
      Fill(make(site), existing, textLength);
      watch.Time([&] {
        // Opens and closes the base for every single message, so that a cost of opening that grows
        // with the base shows up as well. The large base grows from 50,000 to 55,000 messages
        // meanwhile, the other from 0 to 5,000.
        for (int n = 0; n < kAppends; ++n) Fill(make(site), 1, textLength);
      });
    };
  };
  const auto pack = [=](int count) {
    return [=](Stopwatch& watch) {
      Site site;
      Fill(make(site), count, textLength);
      auto base = make(site);
      // No message has been deleted, so the count must be the same after the pack. A pack that
      // loses messages fails instead of looking fast.
      watch.Time([&] { Require(base.OpenReadWrite() && base.Pack({}, rest...).Outcome && base.MsgCount() == count); });
    };
  };
  Compare({name + ": appending to 50,000 messages / to none", appendTo(kLargeBase), appendTo(0), 1.5});
  // Four times the messages may take five times as long. The last figure limits the memory, in
  // megabytes.
  Compare({name + ": packing 50,000 messages / 12,500", pack(kLargeBase), pack(kLargeBase / 4), 5, 12});
}

// Gives a text of about 1,150 bytes in the form that echomail has in a packet: control lines that
// begin with byte 1, the body, then the origin, SEEN-BY and PATH lines. Both sides of the JAM
// comparison write it.
std::string TossedText() {
  std::string text = "\1MSGID: 2:280/1 1a2b3c4d\r\1PID: Editor 1.0\r\1CHRS: CP437 2\r\1TZUTC: 0100\r";
  for (int line = 0; line < 14; ++line) text += std::string(70, 'x') + '\r';
  return text + "---\r * Origin: Here (2:280/1)\rSEEN-BY: 280/1 100 200\rSEEN-BY: 281/300\r\1PATH: 280/1\r";
}

constexpr int kTossed = 20'000;

void PostIntoJam(Stopwatch& watch) {
  Site site;
  Poster poster(site.Open(), site.log, site.counters);
  RegisterMessageBases(poster, site.Open(), site.log);
  PacketRecord hdr = InitPacketRecord(test::kUplink, test::kHub, "A subject", "All", "Ann Smith");
  hdr.Target = site.Named();
  hdr.DateWritten = test::kTestTime - kSecondsPerDay;
  MessageText text;
  text.WriteMsgText(TossedText());
  watch.Time([&] {
    Poster::Batch batch(poster);
    for (int n = 0; n < kTossed; ++n) {
      Require(poster.PostMessage(hdr, text, {.Echo = true, .Base = MsgBaseType::Jam, .Origin = kTextAsItIs}));
    }
    // Finish belongs to the timed part, so that whatever the batch puts off until its end is
    // counted too.
    Require(batch.Finish());
  });
}

void SixBareWrites(Stopwatch& watch) {
  const Site site;
  const auto open = [&](const char* extension) { return *File::Open(site.Named() + extension, OpenMode::ReadWrite); };
  File headers = open(".JHR");
  File texts = open(".JDT");
  File index = open(".JDX");
  const std::string text = TossedText();
  const std::string subFields(250, 's');
  const std::int64_t headerSize = kSizeOf<JamHdr> + std::ssize(subFields);
  watch.Time([&] {
    for (std::int64_t n = 0; n < kTossed; ++n) {
      // The headers follow the record at the start of the file, and all have the same length, so
      // header n is found by multiplication.
      const std::int64_t offset = kSizeOf<JamHdrInfo> + n * headerSize;
      texts.WriteAt(n * std::ssize(text), text).OrThrow();
      headers.WriteRecordAt(offset, JamHdr{}).OrThrow();
      headers.WriteAt(offset + kSizeOf<JamHdr>, subFields).OrThrow();
      index.WriteRecordAt(n * kSizeOf<JamIdxRec>, JamIdxRec{}).OrThrow();
      // The record at the start of the file and the message's own header are written again for
      // each message. With the text, the header, its subfields and the index record, that makes
      // six writes.
      headers.WriteRecordAt(0, JamHdrInfo{}).OrThrow();
      headers.WriteRecordAt(offset, JamHdr{}).OrThrow();
    }
  });
}

}  // namespace

void RegisterRatios() {
  // A Hudson base has room for no more than one block of text each.
  constexpr std::size_t kOneBlock = 255;
  constexpr std::size_t kText = 1000;
  CompareFormat("Squish", kText, [](Site& site) { return TSquishBase(site.Named(), site.clock); });
  // The argument after the function reaches Pack by way of `rest`. Squish and EzyCom pass none.
  CompareFormat(
      "JAM", kText, [](Site& site) { return TJamBase(site.Named(), site.clock); }, Numbering::Renumber);
  CompareFormat(
      "Hudson", kOneBlock, [](Site& site) { return THudsonBase(site.Directory(), site.clock); }, Numbering::Renumber);
  CompareFormat(
      "GoldBase", kText, [](Site& site) { return TGoldBase(site.Directory(), site.clock); }, Numbering::Renumber);
  CompareFormat("EzyCom", kText, [](Site& site) { return TEzyComBase(site.Directory(), 1, 0, site.clock); });
  CompareFormat(
      "PCBoard", kText, [](Site& site) { return TPCBoardBase(site.Named(), site.clock); }, 1);
  Compare({"Posting 20,000 messages into JAM in a batch / six bare writes each", PostIntoJam, SixBareWrites, 3});
}

}  // namespace gorvan::bench
