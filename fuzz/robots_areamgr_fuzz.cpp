// The input is a byte that chooses the robot, a line that is the subject, and the text of a request. Whatever it says,
// nothing but tags may reach the uplink.
#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "msgbase/kludge_lines.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "require.h"
#include "robots/areamgr/areamgr.h"
#include "support/robot_mail.h"
#include "support/station.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kUplink;

// Requests to the uplink are told from the other netmail by this name alone, so no other recipient
// in the station may share it.
constexpr std::string_view kUplinkRobot = "UpRobot";

// Must run before the station is opened. It lays out what a request can act on: a link that may
// forward requests, an uplink to forward them to, and areas that are already connected.
void Describe(test::Station& station) {
  NodeMGRrec& link = station.AddNode(kLink);
  link.ForwardRequests = link.RemoteMaintenance = true;
  station.setup.AutoCreateNodes = true;
  // Every bit is set, so that no command is refused merely for being switched off.
  station.setup.AreaMgrCommands = OptionBits<AreaMgrCommand>::FromWord(0xFFFF);
  station.setup.UplinkRules.DropUnreceivedEchoes = true;
  UplinkRec& uplink = station.setup.Uplinks[0];
  uplink = {.Address = kUplink, .Options = {UplinkOption::AcceptUnlisted}, .Groups = GroupArray::All()};
  uplink.RobotName = kUplinkRobot;

  station.AddEcho("GAMES", {kUplink});
  station.AddMsgArea("CHAT", {kUplink});
  FileMGRrec& passThru = station.AddEcho("THRU", {kLink});
  passThru.Options.Set(EchoOption::PassThru);
  AddExport(passThru.Links, kUplink, {LinkFlag::ReceiveFiles});
  station.dir.Write("files/games/a.zip", "a");
  station.dir.Write("files/games/FILES.BBS", "A.ZIP  A game\n");
}

void CheckUplinkRequest(std::string_view text) {
  while (!text.empty()) {
    const std::string_view line = TakeLine(text);
    // Empty lines go first, which makes front() below valid. The tear line and "-THRU" are let
    // through as whole lines because their leading minus would otherwise fail; "-GAMES" still
    // does.
    if (line.empty() || IsKludgeLine(line) || line == "---" || line == "-THRU") continue;
    // What remains must be a bare tag: "+GAMES" fails on its first character, "GAMES,CHAT" on the
    // comma, and "GAME*" on the wildcard.
    Require(!CharSet("%+-~=").Has(line.front()) && line.find_first_of("*? \t,") == std::string_view::npos);
  }
}

void Exercise(std::string_view input) {
  if (input.empty()) return;
  // The lowest bit decides: 'A' is 65 and odd, so it chooses the message areas, and 'B' the file
  // echoes.
  const RobotKind kind = input.front() % 2 == 0 ? RobotKind::FileEchoes : RobotKind::MsgAreas;
  input.remove_prefix(1);
  // This also takes the line off the input, so that what is left is the body of the request.
  const std::string_view subject = TakeLine(input);

  // Built anew for each input, as a request can change the configuration and the next one must not
  // start from that.
  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  Forwarder forwarder(config, station.log, station.counters, poster);
  FileLists lists(config, station.log);
  const Path request = station.dir.Write("in/1.MSG", test::RequestMessage(kLink, test::kHub, "GORVAN", subject, input));
  AreaMgr({config, station.log, station.counters, poster, notifier, forwarder, lists})
      .ProcessAreaMgrMessage(request, kind);

  for (const std::string& name : station.dir.List("netmail")) {
    // Every message in the folder must decode, whoever it is for, as value() accepts no failure.
    // Only those to the uplink's robot are then checked line by line; replies to others may hold
    // any text.
    const TMsgMessage message = DecodeMsgFile(station.dir.Read("netmail/" + name)).value();
    if (message.Header.ToName.View() == kUplinkRobot) CheckUplinkRequest(message.Text);
  }
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
