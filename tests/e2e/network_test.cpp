// A small network: the uplink 2:280/1, the hub 2:280/100, which has a BBS, and its point 2:280/100.1. They begin in the
// layouts of an older release and are then driven only through the three programs, while a few lines play the mailers
// between them.
#include <gmock/gmock.h>

#include "msgbase/msg/msg_file.h"
#include "robots/filefind/filefind_station.h"
#include "run_program.h"
#include "shared/files/path.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "support/packet_bytes.h"
#include "support/sample_templates.h"
#include "support/stored_netmail.h"
#include "update/conversions.h"

namespace gorvan::test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

constexpr netaddress kPoint{2, 280, 100, 1};

constexpr int kDone = 0;
constexpr int kHatched = 7;
constexpr int kImported = 8;
constexpr int kNetmailAndReports = 10;
constexpr int kNetmailWritten = 11;

// Rewrites the record files that the upgrade converts as an older release left them, and removes every index.
void MakeOld(Station& station) {
  station.Save();
  for (const Conversion* conversion :
       {&kConvertMagicFile, &kConvertHatchFile, &kConvertFileAreas, &kConvertGroupFile, &kConvertNodeFile}) {
    const std::vector<std::string> names = station.dir.List("system");
    const std::string name = Concat("system/", *std::find_if(names.begin(), names.end(), [&](const std::string& each) {
                                      return EqualsNoCase(each, conversion->FileName);
                                    }));
    const std::string records = station.dir.Read(name);
    std::string old;
    for (std::size_t at = 0; at < records.size(); at += conversion->Map.NewSize) {
      old += OldRecordOf(conversion->Map, std::string_view(records).substr(at, conversion->Map.NewSize));
    }
    station.dir.Write(name, old);
  }
  for (const std::string& name : station.dir.List("system")) {
    if (EndsWithNoCase(name, ".IDX")) station.dir.Remove("system/" + name);
  }
}

// What a mailer does between the stations. Their outbounds name a system by net and node in hex, and a point by a
// file in a directory of its node: 01180064.pnt/00000001.flo.
class Mailers {
 public:
  explicit Mailers(std::vector<Station*> stations) : stations_(std::move(stations)) {}

  // Each station calls each other: what it holds for one goes into that one's inbound. Flow files name the files to
  // send, "^" those to erase afterwards and "#" those to empty; netmail packets are sent as they are; file requests
  // are answered by the request processor of the station called, as a mailer calls it, with an SRIF file.
  void Sessions() {
    for (Station* station : stations_) {
      for (const std::string& name : OutboundNames(*station)) Send(*station, name);
    }
  }

 private:
  static std::vector<std::string> OutboundNames(const Station& station) {
    std::vector<std::string> names;
    for (const std::string& name : station.dir.List("flow/out")) {
      if (!EndsWithNoCase(name, ".pnt")) names.push_back(name);
      for (const std::string& pointName : station.dir.List("flow/out/" + name)) names.push_back(name + '/' + pointName);
    }
    return names;
  }

  static netaddress AddressOf(std::string_view name) {
    const auto hex = [&](std::size_t at, std::size_t size) {
      return static_cast<std::uint16_t>(std::stoul(std::string(name.substr(at, size)), nullptr, 16));
    };
    return {2, hex(0, 4), hex(4, 4), name.size() > 13 && name[12] == '/' ? hex(13, 8) : std::uint16_t{0}};
  }

  Station& At(const netaddress& address) const {
    for (Station* station : stations_) {
      if (station->setup.MainAddress() == address) return *station;
    }
    throw std::runtime_error("No station at " + AddressToStr(address));
  }

  void Send(Station& from, const std::string& name) {
    const std::string path = "flow/out/" + name;
    Station& to = At(AddressOf(name));
    const std::string extension = LowerStr(name.substr(name.size() - 3));
    if (extension.ends_with("lo")) {
      const std::string flow = from.dir.Read(path);
      for (std::string_view line : SplitWords(flow, {'\r', '\n'})) {
        const char mark = line.front();
        if (mark == '^' || mark == '#') line.remove_prefix(1);
        to.dir.Write("in/" + FileNameOf(line), from.dir.Read(line));
        if (mark == '^') from.dir.Remove(line);
        if (mark == '#') from.dir.Write(line, "");
      }
    } else if (extension.ends_with("ut")) {
      to.dir.Write(Concat("in/", HexLong(++packets_), ".pkt"), from.dir.Read(path));
    } else if (extension == "req") {
      Answer(from, to, from.dir.Read(path));
    } else {
      return;
    }
    from.dir.Remove(path);
  }

  void Answer(const Station& caller, Station& called, std::string_view requests) const {
    const std::string requestList = called.dir.Write("session/Request.Lst", requests);
    const std::string responseList = called.dir / "session/Response.Lst";
    const std::string srif = called.dir.Write(
        "session/Session.Srf",
        Concat("SysOp Sysop ", caller.setup.MainAddress().Node, "\nAKA ", AddressToStr(caller.setup.MainAddress()),
               "@fidonet\nBaud 33600\n", "Mailer Sessions 1.0\nSystemStatus LISTED\nRemoteStatus PROTECTED\n",
               "RequestList ", requestList, "\nResponseList ", responseList, "\n"));
    const ProgramRun run = RunGorvan(called, {"Rp", "-SRIF", srif});
    EXPECT_EQ(run.ExitCode, kDone) << run.Output;
    // "+" sends a file, "-" sends it and erases it.
    const std::string response = called.dir.Read(responseList);
    for (std::string_view line : SplitWords(response, {'\r', '\n'})) {
      const std::string file(line.substr(1));
      caller.dir.Write("in/" + FileNameOf(file), called.dir.Read(file));
      if (line.front() == '-') called.dir.Remove(file);
    }
    called.dir.Remove(responseList);
  }

  std::vector<Station*> stations_;
  std::uint32_t packets_ = 0;
};

struct SmallNetwork : testing::Test {
  SmallNetwork() {
    for (Station* station : stations) station->setup.PackLocalNetmail = true;

    uplink.AddNode(kHub).EchoPassword = "TULIP";
    uplink.AddEcho("NETNEWS", {kHub});
    HatchMGRrec& hatch = uplink.AddHatch("NETNEWS", uplink.dir / "hatch/*.TXT");
    hatch.Days = {RunDay::EveryDay};
    hatch.Description = "The newsletter of 10 March";
    // Stored SEEN-BY lines are kept as hidden lines.
    uplink.AddMsgArea("CHAT", {kHub}).Options.Set(MsgAreaOption::PassThru);

    InstallSampleTemplates(hub);
    hub.setup.FileRequest.PublicGroups = StrToByteSet("0");
    hub.AddNode(kUplink).EchoPassword = "TULIP";
    NodeMGRrec& payer = hub.AddNode(kPoint);
    payer.SysOp = "Daan Bakker";
    payer.MgrPassword = "CANAL";
    // The upgrade sets the costs of file echoes to zero, so the point pays by membership.
    payer.Billing = BillingType::Membership;
    payer.BillPeriod = BillPeriodType::Direct;
    payer.MembershipFee = 30;
    payer.Credit = 40;
    hub.AddBbsArea(1).Name = "Network news";
    FileMGRrec& news = hub.AddEcho("NETNEWS", {kUplink});
    news.DestDir = hub.AreaDir(1);
    news.Options.Set(EchoOption::ReportNewFiles);
    AddExport(hub.AddReport("NEWFILES").Links, kPoint, {});
    AreaMGRRec& finds = hub.AddFileFindArea("Netmail finds", MsgBaseType::Msg);
    finds.ScanPath = hub.dir / "netmail/";
    finds.ReplyType = MsgBaseType::Netmail;
    hub.AddMsgArea("CHAT", {kUplink, kPoint});

    point.AddNode(kHub);
    point.AddEcho("NETNEWS", {kHub});
    point.AddMsgArea("CHAT", {kHub}).Options.Set(MsgAreaOption::PassThru);
  }

  void Run(Station& station, const std::vector<std::string>& commands, int exitCode) {
    const ProgramRun run = RunGorvan(station, commands);
    EXPECT_EQ(run.ExitCode, exitCode) << Concat(commands.front(), " at ", AddressToStr(station.setup.MainAddress()))
                                      << '\n'
                                      << run.Output;
  }

  // The operator's editor leaves it in the netmail folder.
  void WriteNetmail(Station& from, std::string_view to, std::string_view subject, std::string_view text) const {
    const StoredNetmail netmail{
        .Orig = from.setup.MainAddress(),
        .Dest = kHub,
        .From = "Daan Bakker",
        .To = std::string(to),
        .Subject = std::string(subject),
        .Text = Concat("\x01MSGID: ", AddressToStr(from.setup.MainAddress()), ' ', HexLong(++written_), '\r', text)};
    from.dir.Write(Concat("netmail/", written_, "0.msg"), netmail.Encoded());
  }

  // The texts of the netmail that has reached a station, each read once.
  std::vector<std::string> NewNetmail(Station& station) {
    std::vector<std::string> texts;
    for (const std::string& name : station.dir.List("netmail")) {
      const TMsgMessage message = DecodeMsgFile(station.dir.Read("netmail/" + name)).value();
      if (message.Header.Attribute.Has(MsgAttribute::Local)) continue;
      texts.push_back(ReplaceChar(message.Text, '\r', '\n'));
      station.dir.Remove("netmail/" + name);
    }
    return texts;
  }

  // The hub sends what it has written to the point, which tosses it.
  std::vector<std::string> NetmailAtThePoint() {
    Run(hub, {"Scan"}, kDone);
    mailers.Sessions();
    Run(point, {"Echo"}, kNetmailWritten);
    return NewNetmail(point);
  }

  Station uplink{kUplink, RamDisk()};
  FileFindStation hub;
  Station point{kPoint, RamDisk()};
  const std::vector<Station*> stations{&uplink, &hub, &point};
  Mailers mailers{stations};
  mutable int written_ = 0;
};

TEST_F(SmallNetwork, CarriesFilesEchomailAndTheRobotsAnswersFromUpgradeToBill) {
  // The upgrade, and the indexes rebuilt.
  hub.Prepare();
  for (Station* station : stations) {
    MakeOld(*station);
    ProgramRun run = RunProgram(*station, "gvnupdate", {"/FORCE", station->SystemDir()}, "Y\n");
    ASSERT_EQ(run.ExitCode, kDone) << run.Output;
    EXPECT_TRUE(station->dir.Exists("system/nodefile.bak"));
    run = RunProgram(*station, "gsetup", {"INDEX"});
    ASSERT_EQ(run.ExitCode, kDone) << run.Output;
    EXPECT_TRUE(station->dir.Exists("system/NODEFILE.IDX")) << run.Output;
  }

  // The point subscribes to the newsletter.
  WriteNetmail(point, "FileFix", "CANAL", "+NETNEWS\r");
  Run(point, {"Scan"}, kDone);
  mailers.Sessions();
  Run(hub, {"Echo", "Mgr"}, kNetmailWritten);
  EXPECT_THAT(NetmailAtThePoint(), ElementsAre(HasSubstr("\nAdded  : NETNEWS, About NETNEWS\n"),
                                               HasSubstr("\n  + NETNEWS              About NETNEWS\n")));

  // The uplink hatches an issue, which the hub imports into its BBS, forwards to the point and announces.
  uplink.dir.Write("hatch/NEWS0310.TXT", "The newsletter of 10 March\n");
  Run(uplink, {"File"}, kHatched);
  mailers.Sessions();
  Run(hub, {"File", "Announce"}, kNetmailAndReports);
  EXPECT_EQ(hub.dir.Read("c/area1/NEWS0310.TXT"), "The newsletter of 10 March\n");
  EXPECT_EQ(hub.dir.Read("c/area1/FILES.BBS"), "NEWS0310.TXT The newsletter of 10 March\r\n");
  const std::vector<std::string> tics = hub.dir.List("tic");
  ASSERT_THAT(tics, SizeIs(1));
  EXPECT_EQ(hub.dir.Read("flow/out/01180064.pnt/00000001.flo"),
            Concat(hub.AreaDir(1), "NEWS0310.TXT\n^", hub.dir / "tic/", tics[0], '\n'));
  mailers.Sessions();
  EXPECT_THAT(hub.dir.List("tic"), IsEmpty());
  Run(point, {"File"}, kImported);
  EXPECT_EQ(point.dir.Read("files/netnews/NEWS0310.TXT"), "The newsletter of 10 March\n");
  EXPECT_THAT(NetmailAtThePoint(),
              ElementsAre(HasSubstr(Concat("NETNEWS: About NETNEWS\n", std::string(78, '-'),
                                           "\nNEWS0310.TXT            27 The newsletter of 10 March"))));

  // Echomail from the point to the uplink, and back.
  point.dir.Write("flow/out/01180064.out",
                  PacketHeader(kPoint, kHub) +
                      PackedMessage(kPoint, kHub, "AREA:CHAT\rHello from the point\r * Origin: Point (2:280/100.1)\r") +
                      std::string(kPacketEnd));
  mailers.Sessions();
  Run(hub, {"Echo"}, kDone);
  EXPECT_THAT(hub.dir.Read("msgbase/chat/1.msg"), HasSubstr("Hello from the point\r * Origin: Point (2:280/100.1)\r"));
  mailers.Sessions();
  Run(uplink, {"Echo"}, kDone);
  EXPECT_THAT(
      uplink.dir.Read("msgbase/chat/1.msg"),
      HasSubstr("Hello from the point\r * Origin: Point (2:280/100.1)\r\x01SEEN-BY: 280/1 100\r\x01PATH: 280/100\r"));

  uplink.dir.Write("flow/out/01180064.out",
                   PacketHeader(kUplink, kHub) +
                       PackedMessage(kUplink, kHub,
                                     "AREA:CHAT\rHello from the uplink\r * Origin: Up (2:280/1)\rSEEN-BY: 280/1 100\r"
                                     "\x01PATH: 280/1\r",
                                     "Back") +
                       std::string(kPacketEnd));
  mailers.Sessions();
  Run(hub, {"Echo"}, kDone);
  mailers.Sessions();
  Run(point, {"Echo"}, kDone);
  EXPECT_THAT(
      point.dir.Read("msgbase/chat/1.msg"),
      HasSubstr("Hello from the uplink\r * Origin: Up (2:280/1)\r\x01SEEN-BY: 280/1 100\r\x01PATH: 280/1 280/100\r"));

  // The point asks FileFind, then requests what it found.
  WriteNetmail(point, "AutoFind", "/newsletter", "");
  Run(point, {"Scan"}, kDone);
  mailers.Sessions();
  Run(hub, {"Echo", "FileFind"}, kNetmailAndReports);
  EXPECT_THAT(NetmailAtThePoint(), ElementsAre(HasSubstr("\nArea 1 Network news\nNEWS0310.TXT 27\nEnd\n")));

  point.dir.Write("flow/out/01180064.req", "NEWS0310.TXT\r\n");
  mailers.Sessions();
  EXPECT_EQ(point.dir.Read("in/NEWS0310.TXT"), "The newsletter of 10 March\n");

  // The hub bills its point.
  Run(hub, {"Bill"}, kNetmailWritten);
  EXPECT_THAT(
      NetmailAtThePoint(),
      ElementsAre(HasSubstr("to Daan Bakker (2:280/100.1)\n\nMembership fee: 30.00\nCredit before the fee: 40.00\n")));
}

}  // namespace
}  // namespace gorvan::test
