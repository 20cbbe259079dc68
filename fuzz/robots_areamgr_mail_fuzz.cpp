// The input is a byte that chooses the robot and a whole *.MSG file: the header with the sender's and the robot's
// addresses and names, the kludges that give the zones and points, the subject with the password and the request.
// Whoever it claims to be, without a system's password it changes no configuration.
#include "filebase/file_lists.h"
#include "fileecho/forward/forwarder.h"
#include "msgbase/poster.h"
#include "reports/notify/notifier.h"
#include "require.h"
#include "robots/areamgr/areamgr.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/sample_templates.h"
#include "support/station.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kUplink;

constexpr std::string_view kPassword = "SECRET";

void Describe(test::Station& station) {
  test::InstallSampleTemplates(station);
  station.setup.AreaMgrCommands = OptionBits<AreaMgrCommand>::FromWord(0xFFFF);
  UplinkRec& uplink = station.setup.Uplinks[0];
  uplink = {.Address = kUplink, .Options = {UplinkOption::AcceptUnlisted}, .Groups = GroupArray::All()};
  uplink.RobotName = "UpRobot";
  station.AddEcho("GAMES", {kUplink, kLink});
  station.AddEcho("NEWS", {kUplink});
  station.AddMsgArea("CHAT", {kUplink});
  for (const netaddress& address : {kLink, kUplink, test::kOtherLink}) {
    NodeMGRrec& node = station.AddNode(address);
    node.MgrPassword = kPassword;
    node.ForwardRequests = node.RemoteMaintenance = true;
  }
  station.dir.Write("files/games/a.zip", "a");
}

std::string Configuration(const test::Station& station) {
  std::string bytes;
  for (const char* file : {"FAREAS.GVN", "MAREAS.GVN", "NODEFILE.GVN", "setup.gvn"}) {
    bytes += station.dir.Read(Concat("system/", file));
  }
  return bytes;
}

void Exercise(std::string_view input) {
  if (input.empty()) return;
  const RobotKind kind = input.front() % 2 == 0 ? RobotKind::FileEchoes : RobotKind::MsgAreas;
  input.remove_prefix(1);

  test::Station station(test::kHub, test::RamDisk());
  Describe(station);
  Config& config = station.Open();
  const std::string before = Configuration(station);
  const std::vector<std::string> places = station.dir.List();
  Poster poster(config, station.log, station.counters);
  Notifier notifier(config, poster, station.log, station.counters);
  Forwarder forwarder(config, station.log, station.counters, poster);
  FileLists lists(config, station.log);
  const Path request = station.dir.Write("in/1.MSG", input);
  AreaMgr({config, station.log, station.counters, poster, notifier, forwarder, lists})
      .ProcessAreaMgrMessage(request, kind);
  station.Close();

  Require(station.dir.List() == places);
  if (UpperStr(input).find(kPassword) == std::string::npos) Require(Configuration(station) == before);
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
