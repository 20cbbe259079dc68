// The input is a *.MSG file from a stranger: its header, kludges and attach subject. It is scanned at a station where
// every way of passing it on is open.
#include "config/databases/route_table.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/poster.h"
#include "require.h"
#include "robots/scan/netmail_scan.h"
#include "shared/files/file_operations.h"
#include "support/station.h"

namespace gorvan {
namespace {

// Scans one netmail per run and requires that the only file it can pass on is in/A.ZIP. The
// station is built once and shared by all runs, so each run rewrites the netmail and the arrived
// file, then checks and empties the directories that the scan can fill. The writer registered with
// the poster checks attachments while the scan runs; what is left on disk is checked afterwards.
struct OpenStation : test::Station {
  OpenStation() : Station(test::kHub, test::RamDisk()) {
    setup.LogFile = "";
    setup.PackLocalNetmail = true;
    setup.Internet.OwnAddress = "hub@example.org";
    setup.Internet.Gateway = true;
    setup.SentMailArea = {MsgBaseType::Pkt, 0, {}, ShortString<40>("SENT")};
    setup.RcvdMailArea = {MsgBaseType::Internet, 0, ShortString<60>("sysop@example.org")};
    AddNode(test::kLink).HoldingDir = dir.MakeDir("hold");
    AddNode(test::kLink).CopyOtherFiles = true;
    AddNode(test::kOtherLink).InternetAddress = "link@example.org";
    AddNode(test::kOtherLink).InternetSend = InternetSendType::EverythingOnHold;
    RouteTable routes;
    routes.PackVia[0] = test::kUplink;
    routes.RouteTo[0] = {{1, netaddressspec::kAny, netaddressspec::kAny, netaddressspec::kAny}, 1};
    dir.Write("system/PACKFILE.GVN", BytesOf(routes));
    dir.Write("secret", "secret");
  }
};

// The tosser and the mailer take this bit from all that arrives.
std::string WithoutLocalBit(std::string_view input) {
  // Input shorter than a header holds no whole attribute field to clear, so it goes to the scan as
  // it is and the short file is exercised too.
  if (input.size() < sizeof(NetMail)) return std::string(input);
  NetMail header = RecordFrom<NetMail>(input);
  header.Attribute.Clear(MsgAttribute::Local);
  return std::string(BytesOf(header)).append(input.substr(sizeof header));
}

void Exercise(std::string_view input) {
  static OpenStation station;
  const test::TempDir& dir = station.dir;
  const std::string arrived = dir.Write("in/A.ZIP", "arrived");
  dir.Write("netmail/1.MSG", WithoutLocalBit(input));

  Config& config = station.Open();
  Poster poster(config, station.log, station.counters);
  poster.RegisterInternetWriter([&](const PacketRecord& hdr, const MessageText&) {
    // The attach flavour and the file list must agree: both present or both absent.
    Require(hdr.Flavours.Has(FlavourType::Attach) != hdr.AttachedFiles.empty());
    for (const std::string& file : hdr.AttachedFiles) Require(file == arrived);
    return true;
  });
  Outbound outbound(config, station.log);
  ScanNetmail(config, station.log, station.counters, poster, outbound, {.CmdFile = true, .CmdMgr = true}, {});

  Require(dir.Read("secret") == "secret" && dir.List("flow/out").empty());
  // A copy of the arrived file may properly lie in the holding directory, so it goes first;
  // anything still there came from elsewhere.
  DiscardFile(Path::Exact(dir / "hold/A.ZIP"));
  Require(dir.List("hold").empty());
  // The station outlives this run, so packets left here would carry over to the next input.
  for (const std::string& packet : dir.List("out")) dir.Remove("out/" + packet);
  station.shown.clear();
}

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size) {
  gorvan::Exercise({data, size});
  return 0;
}
