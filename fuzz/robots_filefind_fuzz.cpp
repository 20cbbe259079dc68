// The first byte chooses what the rest is: a subject, a MSGID value, a date text, or a packet for this system. None
// may crash or hang the robot, and a packet is always read to its end.
#include "archive/archives.h"
#include "msgbase/fts_date.h"
#include "require.h"
#include "robots/filefind/file_base_search.h"
#include "robots/filefind/intake.h"
#include "robots/filefind/packet_scan.h"
#include "robots/filefind/search_terms.h"
#include "support/station.h"

namespace gorvan {
namespace {

void FuzzSubject(std::string_view subject) {
  FileFindReqObj request("Ann", subject, 1);
  ParseFileFindRequest(request, subject.size() % 2 == 0);
  Require(request.Chains.size() <= FileFindReqObj::kMaxChains);
  for (const TermChain& chain : request.Chains) {
    for (const FileFindTerm& term : chain) Require(!term.Text.empty() && term.Text.size() <= 80);
  }
  (void)MatchesRequest(request, "PKZIP.EXE", "THE ZIP PACKER");
}

void FuzzMsgId(std::string_view text) {
  netaddress origin{1, 2, 3, 4};
  OriginFromMsgId(origin, GetMsgIdText(text), {2, 280, 100, 0});
  OriginFromMsgId(origin, text, {2, 280, 100, 0});
}

void FuzzDate(std::string_view text) {
  const GVDateTime today{2024, 3, 5};
  (void)TwoDigitYearDateTooOld(text, today, 30);
  (void)FtsDateOlderThan(today, text, 30);
}

void FuzzPacket(std::string_view bytes) {
  static test::Station station;
  static Config& config = station.Open();
  static const FileFindAreas areas({AreaMGRRec{.ScanType = MsgBaseType::Pkt}});
  RequestIntake intake(config.Setup(), areas, station.counters, {2024, 3, 5});
  Archives archives(config, station.log);
  const std::string packet = station.dir.Write("in/fuzz.pkt", bytes);
  (void)ScanPacketForFileFind(Path(packet), intake, archives, station.log);
  for (const FileFindReqObj& request : intake.Requests()) {
    Require(request.FromName.size() <= FileFindReqObj::kMaxFromName &&
            request.MsgId.size() <= FileFindReqObj::kMaxMsgId);
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 4) {
    case 0:
      gorvan::FuzzSubject(rest);
      break;
    case 1:
      gorvan::FuzzMsgId(rest);
      break;
    case 2:
      gorvan::FuzzDate(rest);
      break;
    default:
      gorvan::FuzzPacket(rest);
  }
  return 0;
}
