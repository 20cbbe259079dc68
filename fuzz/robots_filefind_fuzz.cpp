// The first byte chooses what the rest is: a subject, a MSGID value, a date text, a packet for this system, or the
// files of a base that a FileFind area scans. None may crash or hang the robot, a packet is always read to its end, and
// no request that was marked as answered is taken again from a base.
#include <string_view>
#include <vector>

#include "archive/archives.h"
#include "msgbase/fts_date.h"
#include "require.h"
#include "robots/filefind/base_scan.h"
#include "robots/filefind/file_base_search.h"
#include "robots/filefind/intake.h"
#include "robots/filefind/packet_scan.h"
#include "robots/filefind/search_terms.h"
#include "shared/fields.h"
#include "shared/files/file_operations.h"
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

void RequireBounded(RequestIntake& intake) {
  for (const FileFindReqObj& request : intake.Requests()) {
    Require(request.FromName.size() <= FileFindReqObj::kMaxFromName &&
            request.Subject.size() <= FileFindReqObj::kMaxSubject && request.MsgId.size() <= FileFindReqObj::kMaxMsgId);
  }
}

void FuzzPacket(std::string_view bytes) {
  static test::Station station;
  static Config& config = []() -> Config& {
    station.AddFileFindArea("Packets").ScanType = MsgBaseType::Pkt;
    return station.Open();
  }();
  static const FileFindAreas areas(station.SystemDir());
  RequestIntake intake(config.Setup(), areas, station.counters, {2024, 3, 5});
  Archives archives(config, station.log);
  WaitingPackets waiting(station.SystemDir(), station.log);
  const std::string packet = station.dir.Write("in/fuzz.pkt", bytes);
  (void)ScanPacketForFileFind(Path(packet), intake, waiting, archives, station.log);
  RequireBounded(intake);
  // Nothing answers them here.
  for (const Path& left : waiting.Left()) DiscardFile(left);
}

// A byte for the kind, then each file of the base behind its 16-bit length.
void FuzzBase(std::string_view input) {
  struct Kind {
    MsgBaseType Type;
    std::vector<std::string_view> Files;
  };
  static const Kind kKinds[] = {
      {MsgBaseType::Squish, {"A.SQD", "A.SQI"}},
      {MsgBaseType::Jam, {"A.JHR", "A.JDT", "A.JDX"}},
      {MsgBaseType::Hudson, {"MSGHDR.BBS", "MSGTXT.BBS", "MSGIDX.BBS", "MSGTOIDX.BBS", "MSGINFO.BBS"}},
      {MsgBaseType::GoldBase, {"MSGHDR.DAT", "MSGTXT.DAT", "MSGIDX.DAT", "MSGTOIDX.DAT", "MSGINFO.DAT"}},
      {MsgBaseType::EzyCom, {"AREA1/MH00001.BBS", "AREA1/MT00001.BBS"}},
      {MsgBaseType::PCBoard, {"A", "A.IDX"}},
  };
  if (input.empty()) return;
  const Kind& kind = kKinds[static_cast<std::uint8_t>(input.front()) % std::size(kKinds)];
  input.remove_prefix(1);

  test::Station station(test::kHub, test::RamDisk());
  for (const std::string_view name : kind.Files) {
    const std::size_t length = RecordFrom<Le<std::uint16_t>>(input);
    input.remove_prefix(std::min(sizeof(std::uint16_t), input.size()));
    station.dir.Write(Concat("msgbase/", name), input.substr(0, length));
    input.remove_prefix(std::min(length, input.size()));
  }
  // Some writers mark all that they store as local.
  station.setup.FileFindLocal = true;
  AreaMGRRec& area = station.AddFileFindArea("Finds");
  area.ScanBoard = 1;
  area.ScanType = kind.Type;
  area.ScanPath = station.dir / "msgbase/A";
  Config& config = station.Open();
  const FileFindAreas areas(station.SystemDir());
  RequestIntake intake(config.Setup(), areas, station.counters, {2024, 3, 5});
  const auto sizes = [&] {
    std::vector<std::size_t> all;
    for (const std::string_view name : kind.Files) all.push_back(station.dir.Read(Concat("msgbase/", name)).size());
    return all;
  };
  const std::vector<std::size_t> before = sizes();
  ScanMessageBasesForFileFind(intake, config, station.log);
  RequireBounded(intake);
  // Nothing is marked before its reply is stored.
  Require(sizes() == before);
  // Marking a request, as the replies do once they are stored, changes a header in its place, and takes the request
  // only once.
  for (const FileFindReqObj& request : intake.Requests()) {
    if (request.MarkAnswered) (void)request.MarkAnswered();
  }
  Require(sizes() == before);
  RequestIntake again(config.Setup(), areas, station.counters, {2024, 3, 5});
  ScanMessageBasesForFileFind(again, config, station.log);
  Require(again.Requests().empty());
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  switch (data[0] % 5) {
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
    default:
      gorvan::FuzzBase(rest);
  }
  return 0;
}
