// What strangers send. The first byte chooses: 'p' a packet, 'm' a *.MSG file, 'd' a date text, else a message text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "msgbase/fts_date.h"
#include "msgbase/kludge_lines.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/pkt/pkt_reader.h"
#include "msgbase/poster.h"
#include "require.h"
#include "support/station.h"

namespace gorvan {
namespace {

void ReadText(std::string_view text) {
  // The block must be a true prefix of the text, byte for byte, so whoever cuts it off by its
  // length keeps the rest of the message whole.
  Require(text.starts_with(LeadingKludgeBlock(text)));
  for (const Kludge& kludge : ReadKludges(text)) {
    // Both parsers get every value, whatever the kludge is called. The two results together may
    // not be longer than the value they were taken from.
    Require(SplitIntl(kludge.Value).Orig.size() + MsgIdAddress(kludge.Value).size() <= kludge.Value.size());
  }
}

void ReadDate(std::string_view text) {
  // A text that does not parse is simply refused. One that does must also convert to a date and
  // time, and be written back as 19 characters, which with a closing zero byte fill the 20-byte
  // field of a packed message.
  if (const auto time = ParseFtsDate(text)) Require(FtsDateToDateTime(text) && FtsDateText(*time).size() == 19);
}

void ReadPacket(test::Station& station, std::string_view bytes) {
  PktReader packet = *PktReader::CreateReadOnly(station.dir.Write("in/a.pkt", bytes));
  while (const auto message = packet.ReadMessage()) {
    // Checked after each message, so the flags must change together: whole messages ahead of the
    // damage are not marked as cut, and a cut message is not handed out as if the packet were
    // sound.
    Require(message->IsCut == packet.IsDamaged());
    ReadDate(message->Head.DateTime);
    ReadText(message->Text);
  }
}

void ReadMsgFile(std::string_view bytes) {
  const auto message = DecodeMsgFile(bytes);
  if (!message) return;
  const std::string rewritten = EncodeMsgFile(*message);
  // The first encoding may differ from the input, so it is compared with the second instead: after
  // one rewriting the bytes must stay the same. The value() call also demands that what the
  // encoder writes can be decoded.
  Require(EncodeMsgFile(DecodeMsgFile(rewritten).value()) == rewritten);
  ReadDate(message->Header.DateTime);
  ReadText(message->Text);
}

// Whatever names and text hold, a packet gets one message for each part.
void PostText(test::Station& station, std::string_view bytes) {
  PacketRecord hdr = InitPacketRecord(test::kHub, test::kLink, bytes, bytes, bytes);
  hdr.ReplyId = bytes;
  hdr.AreaTag = bytes;
  // The station outlives the input, so the packet is emptied here; otherwise the count below would
  // include the messages of an earlier run.
  hdr.Target = station.dir.Write("out/a.pkt", "");
  MessageText text(1);
  text.WriteMsgText(bytes);
  Poster poster(station.Open(), station.log, station.counters, 0);
  Require(poster.PostMessage(hdr, text, {.Echo = true, .Base = MsgBaseType::Pkt, .Tear = true}));

  PktReader packet = *PktReader::CreateReadOnly(hdr.Target);
  std::size_t count = 0;
  for (; const auto message = packet.ReadMessage(); ++count) Require(message->Text.find('\n') == std::string::npos);
  // Besides the number of parts, the packet must close properly: no damage, and nothing left
  // behind the last message.
  Require(count == text.PartCount() && !packet.IsDamaged() && packet.Eof());
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace gorvan;
  static test::Station station(test::kHub, test::RamDisk());
  if (size == 0) return 0;
  // An input of one byte leaves an empty view, so each reader below must cope with empty text.
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0]) {
    case 'p':
      ReadPacket(station, bytes);
      break;
    case 'm':
      ReadMsgFile(bytes);
      break;
    case 'd':
      ReadDate(bytes);
      break;
    default:
      PostText(station, bytes);
  }
  return 0;
}
