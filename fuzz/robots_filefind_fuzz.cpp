// The first byte chooses what the rest is: a subject, a MSGID value, a date text, a packet for this system, or the
// files of a Squish or JAM base, each after its length as two bytes. None may crash or hang the robot, a packet is
// always read to its end, and no request is taken twice from a base.
#include "archive/archives.h"
#include "msgbase/fts_date.h"
#include "require.h"
#include "robots/filefind/base_scan.h"
#include "robots/filefind/file_base_search.h"
#include "robots/filefind/intake.h"
#include "robots/filefind/packet_scan.h"
#include "robots/filefind/search_terms.h"
#include "shared/fields.h"
#include "shared/text/concat.h"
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

// Frames that chain in loops, control information and subfields of any length, and headers that lie.
void FuzzBase(MsgBaseType kind, std::string_view files) {
  static test::Station station;
  // Some writers mark all that they post as local.
  static Config& config = (station.setup.FileFindLocal = true, station.Open());
  const std::vector<std::string_view> names = kind == MsgBaseType::Squish
                                                  ? std::vector<std::string_view>{"echo.sqd", "echo.sqi"}
                                                  : std::vector<std::string_view>{"echo.jhr", "echo.jdt", "echo.jdx"};
  for (const std::string_view name : names) {
    const std::size_t length = files.size() < 2 ? 0 : RecordFrom<Le<std::uint16_t>>(files).Value();
    files.remove_prefix(std::min<std::size_t>(2, files.size()));
    station.dir.Write(Concat("base/", name), files.substr(0, length));
    files.remove_prefix(std::min(length, files.size()));
  }
  AreaMGRRec area{.ScanType = kind};
  area.ScanPath = station.dir / "base/echo";
  const FileFindAreas areas({area});
  for (int run = 0; run < 2; ++run) {
    RequestIntake intake(config.Setup(), areas, station.counters, {2024, 3, 5});
    ScanMessageBasesForFileFind(intake, config, station.log);
    Require(run == 0 || intake.Requests().empty());
    for (const FileFindReqObj& request : intake.Requests()) {
      Require(request.FromName.size() <= FileFindReqObj::kMaxFromName &&
              request.Subject.size() <= FileFindReqObj::kMaxSubject &&
              request.MsgId.size() <= FileFindReqObj::kMaxMsgId);
    }
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 6) {
    case 0:
      gorvan::FuzzSubject(rest);
      break;
    case 1:
      gorvan::FuzzMsgId(rest);
      break;
    case 2:
      gorvan::FuzzDate(rest);
      break;
    case 3:
      gorvan::FuzzPacket(rest);
      break;
    case 4:
      gorvan::FuzzBase(gorvan::MsgBaseType::Squish, rest);
      break;
    default:
      gorvan::FuzzBase(gorvan::MsgBaseType::Jam, rest);
  }
  return 0;
}
