// The input is a packet from a stranger, tossed into an area with links; then it is a bundle's name, and the text of a
// message whose SEEN-BY and PATH lines are merged.
#include "outbound/echomail/arcmail.h"
#include "outbound/echomail/echo_body.h"
#include "outbound/echomail/tosser.h"
#include "require.h"
#include "shared/text/concat.h"
#include "support/station.h"

namespace gorvan {
namespace {

constexpr netaddress kSender{2, 280, 1, 0};
constexpr netaddress kLink{2, 280, 2, 0};

void Toss(std::string_view input) {
  static test::Station station(test::kHub, test::RamDisk());
  static Config& config = [&]() -> Config& {
    station.AddMsgArea("GAMES", {kSender, kLink});
    station.setup.BadMailArea = {MsgBaseType::Msg, {}, ShortString<60>(station.dir.MakeDir("bad")), {}};
    return station.Open();
  }();
  // A run's own, for they remember the folders as they found them.
  Poster poster(config, station.log, station.counters);
  Tosser tosser(config, station.log, poster, true);

  station.dir.Write("in/00000001.pkt", input);
  tosser.TossPacketDir();
  // Whatever it held, the packet is tossed or set aside.
  Require(!station.dir.Exists("in/00000001.pkt"));
  // Emptied, so that no folder ever fills up.
  for (const std::string_view folder : {"in", "bad", "msgbase/games", "netmail", "out"}) {
    for (const std::string& name : station.dir.List(folder)) station.dir.Remove(Concat(folder, "/", name));
  }
}

void Merge(std::string_view text) {
  const EchoBody body(text);
  SeenBys seenBy;
  for (const std::string_view line : body.ClosingSeenBys()) seenBy.AddSeenByLine(line, kLink);
  seenBy.AddOwn(kLink);
  const std::string lines = seenBy.SeenByLines(false);
  for (std::size_t start = 0; start < lines.size();) {
    const std::size_t end = lines.find('\r', start);
    Require(end != std::string::npos && end - start <= 78 && lines.compare(start, 9, "SEEN-BY: ") == 0);
    start = end + 1;
  }
  const std::string exported = body.ExportText(lines, kLink);
  Require(exported.find("\x01PATH:") != std::string::npos && exported.ends_with('\r'));
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  const std::string_view input(data, size);
  gorvan::Toss(input);
  gorvan::Require(!gorvan::IsArcMailName(input) || input.rfind('.') + 4 == input.size());
  gorvan::Merge(input);
  return 0;
}
