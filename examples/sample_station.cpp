/*
 * Builds the records of one small, consistent sample station: its setup, nodes, groups, echoes,
 * magic names and hatch entries. Small helpers fill in what records of a kind share, and the
 * public functions change only what sets a record apart. The records refer to each other by value,
 * through tags, group numbers and addresses, so a change to one of these has to be made wherever
 * it is used.
 */
#include "sample_station.h"

#include <initializer_list>
#include <string_view>

#include "config/setup_defaults.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"

namespace gorvan::sample {
namespace {

constexpr std::uint8_t kNetworkGroup = 1;
constexpr std::uint8_t kSoftwareGroup = 2;

// The one password serves both for echoes and for the manager, so a request from the link carries
// the same word as its files.
NodeMGRrec Node(const netaddress& address, std::string_view sysop, std::string_view password) {
  NodeMGRrec node;
  node.Address = address;
  node.SysOp = sysop;
  node.EchoPassword = password;
  node.MgrPassword = password;
  node.AuthorizedGroups = {kNetworkGroup, kSoftwareGroup};
  node.NodeLayoutMark = NodeLayout::Current;
  node.TicMode = TicModeType::Advanced;
  node.UseAka = -1;
  return node;
}

FileMGRrec Echo(std::string_view tag, std::string_view description, std::uint8_t group) {
  FileMGRrec echo;
  echo.Tag = tag;
  echo.Description = description;
  echo.Group = group;
  echo.Options = {EchoOption::ReportNewFiles, EchoOption::HonourReplaces, EchoOption::DupeCheck, EchoOption::Secure};
  // The directory follows from the tag: UNIXUTIL gives files/unixutil/.
  echo.DestDir = Concat("files/", LowerStr(tag), '/');
  echo.AkaIndex = -1;
  return echo;
}

// Takes the echo by value and returns the changed copy, so that calls can be nested around Echo,
// as Echoes does.
FileMGRrec SentTo(FileMGRrec echo, std::initializer_list<netaddress> links) {
  for (const netaddress& link : links) AddExport(echo.Links, link, {LinkFlag::SendFiles});
  return echo;
}

FileMGRrec FromUplink(FileMGRrec echo) {
  AddExport(echo.Links, kUplink, {LinkFlag::ReceiveFiles});
  return echo;
}

GrpFileMgrRec Group(std::uint8_t number, std::string_view masks, std::string_view title) {
  GrpFileMgrRec group{.Template = Echo(masks, "", number)};
  group.Template.DestDir = "files/";
  group.Template.Options2 = {EchoOption2::OwnDirectory};
  group.Title = title;
  return group;
}

}  // namespace

GORVANcfg Setup() {
  GORVANcfg setup = DefaultSetup();
  setup.Addresses[0] = kHub;
  setup.SysOpName = "Eva Mulder";
  setup.SystemName = "The Polder Hub";
  setup.MailerMode = MailerModeType::BinkleyMode;

  // The paths are relative, so programs have to run in the station's own directory. Those of
  // directories end in a slash.
  setup.LogFile = "gorvan.log";
  setup.InboundPath = "inbound/";
  setup.BadTicPath = "bad/";
  setup.NetmailPath = "netmail/";
  setup.OutboundPath = "mail/";
  setup.MailerQueuePath = "outbound/";
  setup.TicPath = "tics/";
  setup.QueuePath = "queue/";
  setup.TemplatePath = "templates/";

  // Copied from the defaults before ExternalPrograms is emptied below; after that the default
  // record would no longer be there to start from.
  ArcRecord zip = *setup.Archiver(NodeMGRrec::kDefaultCompression);
  zip.PackProgram = "zip";
  zip.AddSwitches = "-q -j";
  zip.UnpackProgram = "unzip";
  zip.ExtractSwitches = "-q -o";
  setup.ExternalPrograms = {};
  // Archiver numbers count from 1 and the array from 0, hence the 1 subtracted.
  setup.ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1] = zip;
  return setup;
}

// Separate from Nodes because the subscription request of the example is written in this link's
// name.
NodeMGRrec SecondLink() {
  NodeMGRrec paying = Node(kSecondLink, "Carla Visser", "HERON");
  paying.Credit = 12.5;
  return paying;
}

std::vector<NodeMGRrec> Nodes() {
  NodeMGRrec announced = Node(kFirstLink, "Bram Jansen", "WINDMILL");
  announced.IncludeTemplate = true;

  NodeMGRrec point = Node(kPoint, "Daan Bakker", "CANAL");
  point.FileAttachStatus = SendStatus::Hold;
  point.PackMode = PackModeType::AllFiles;
  return {Node(kUplink, "Anna de Wit", kUplinkPassword), announced, SecondLink(), point};
}

std::vector<GrpFileMgrRec> Groups() {
  // The masks agree with the group numbers in Echoes: NODEDIFF, NETNEWS and HUBINFO fit the first
  // group, UNIXUTIL the second.
  return {Group(kNetworkGroup, "NODE*;NET*;HUB*", "Network files"), Group(kSoftwareGroup, "*UTIL*", "Software")};
}

std::vector<FileMGRrec> Echoes() {
  FileMGRrec news = Echo("NETNEWS", "The network's newsletter", kNetworkGroup);
  news.AnnounceTemplate = "ANNOUNCE";
  // HUBINFO has no FromUplink around it: its files start at this hub, by way of the hatch entry
  // below.
  return {
      SentTo(FromUplink(Echo("NODEDIFF", "Weekly nodelist changes", kNetworkGroup)), {kFirstLink, kSecondLink, kPoint}),
      SentTo(FromUplink(news), {kFirstLink, kPoint}),
      SentTo(FromUplink(Echo("UNIXUTIL", "Utilities for Unix", kSoftwareGroup)), {kSecondLink}),
      SentTo(Echo("HUBINFO", "File lists and notes of this hub", kNetworkGroup), {kFirstLink, kSecondLink, kPoint}),
  };
}

std::vector<MagicFileMgrRec> MagicNames() {
  MagicFileMgrRec keepFour{.Kind = MagicKind::KeepNum, .KeepNum = 4};
  // Fits names such as NODEDIFF.068, which arrives in the echo of the same name.
  keepFour.FileMask = "NODEDIFF.*";
  keepFour.Area = "NODEDIFF";
  return {keepFour};
}

std::vector<HatchMGRrec> HatchEntries() {
  HatchMGRrec fileList{.Days = {RunDay::EveryDay}};
  fileList.Tag = "HUBINFO";
  fileList.FileSpec = "hatch/ALLFILES.*";
  fileList.Description = "All files at 2:280/100";
  return {fileList};
}

}  // namespace gorvan::sample
