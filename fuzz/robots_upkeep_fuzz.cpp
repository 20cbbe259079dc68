// The input is a byte that chooses the mailer, then what the outbound upkeep of a scan reads, each behind its 16-bit
// length: the mailer's list of what it is to send (a flow file, a D'Bridge queue or the records of FILQUEUE.FD), and a
// file-attach netmail. No system is served by a holding directory or the internet, so the upkeep may only erase what it
// takes for sent: nothing that a list names, and nothing outside its own directories.
#include "msgbase/poster.h"
#include "require.h"
#include "robots/scan/netmail_scan.h"
#include "shared/text/concat.h"
#include "support/station.h"
#include "support/stored_netmail.h"

namespace gorvan {
namespace {

constexpr std::string_view kQueueHeader =
    "FrontDoor File Queue\x1A\0\0\1"
    "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0";

// Takes the next part of the input.
std::string_view Part(std::string_view& input) {
  const std::size_t length = input.size() < 2 ? 0 : RecordFrom<Le<std::uint16_t>>(input).Value();
  input.remove_prefix(std::min<std::size_t>(2, input.size()));
  const std::string_view part = input.substr(0, length);
  input.remove_prefix(part.size());
  return part;
}

void Exercise(std::string_view input) {
  if (input.empty()) return;
  static test::Station station(test::kHub, test::RamDisk());
  static const bool described = [] {
    station.setup.LogFile = "";
    station.AddNode(test::kLink);
    return true;
  }();
  (void)described;
  const test::TempDir& dir = station.dir;
  constexpr MailerModeType kModes[] = {MailerModeType::BinkleyMode, MailerModeType::DBridgeMode,
                                       MailerModeType::FrontDoorSTQ};
  const MailerModeType mode = kModes[static_cast<std::uint8_t>(input[0]) % std::size(kModes)];
  input.remove_prefix(1);
  const std::string_view list = Part(input);
  const std::string_view subject = Part(input);

  const std::string kept = dir.Write("tic/KEPT.TIC", "kept");
  dir.Write("tic/SENT.TIC", "sent");
  dir.Write("files/a.zip", "a");
  dir.Write("secret", "secret");
  switch (mode) {
    case MailerModeType::BinkleyMode:
      dir.Write("flow/out/011800c8.flo", Concat("^", kept, "\n", list));
      break;
    case MailerModeType::DBridgeMode:
      dir.Write("flow/out/Q-00207S.05K", Concat("N T ", kept, " KEPT.TIC\n", list));
      break;
    default:
      dir.Write("flow/out/FILQUEUE.FD", Concat(kQueueHeader, std::string(1024 - kQueueHeader.size(), '\0'), list));
      break;
  }
  // An attach of the operator's, with its subject as the input gives it.
  const test::StoredNetmail attach{.Subject = std::string(subject.substr(0, subject.find('\0'))),
                                   .Attributes = {MsgAttribute::Local, MsgAttribute::FileAttached}};
  dir.Write("netmail/1.msg", attach.Encoded());

  Config& config = station.Reopen();
  config.Setup().MailerMode = mode;
  Poster poster(config, station.log, station.counters);
  Outbound outbound(config, station.log);
  ScanNetmail(config, station.log, station.counters, poster, outbound, {.CmdScan = true}, {});

  Require(dir.Read("secret") == "secret" && dir.Read("files/a.zip") == "a");
  Require(mode == MailerModeType::FrontDoorSTQ || dir.Read("tic/KEPT.TIC") == "kept");

  for (const char* folder : {"tic", "flow/out", "netmail", "out"}) {
    for (const std::string& name : dir.List(folder)) dir.Remove(Concat(folder, "/", name));
  }
  station.shown.clear();
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
