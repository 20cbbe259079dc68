/*
 * Builds a complete configured station on disk for tests: the setup and the records are kept in
 * memory, written out as configuration files and read back through Config. Describe fills the
 * setup and makes the directories during construction, and the Add methods append records that the
 * caller may go on changing. The records reach the disk in Save, which the first Open calls
 * through Reopen. From then on the files are what counts, so a later change in memory needs
 * another Save before Reopen sees it. Reopen opens config_ and the inherited log together, and
 * Close ends both.
 */
#include "support/station.h"

#include <algorithm>

#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_reports.h"
#include "config/setup_defaults.h"
#include "shared/text/concat.h"

namespace gorvan::test {
namespace {

constexpr std::string_view kLogName = "system/gorvan.log";

// Written in one piece and not through KeyedFile::Add, which would rewrite the index for each record.
template <typename Traits>
void WritePair(const TempDir& dir, const std::deque<typename Traits::Record>& records, Traits traits = {}) {
  std::string data;
  std::vector<typename Traits::Entry> index;
  for (const auto& record : records) {
    data += BytesOf(record);
    index.push_back(Traits::MakeEntry(record));
    // The position in the data file is noted before the sort moves the entry. Records B, A sorted
    // to A, B leave an index of A with RecNo 1 and B with RecNo 0, while the data stays as B, A.
    index.back().RecNo = index.size() - 1;
  }
  std::stable_sort(index.begin(), index.end(),
                   [&](const auto& a, const auto& b) { return traits.CompareEntry(a, b) < 0; });
  dir.Write("system/" + KeyedFile<Traits>::DataName(), data);
  dir.Write("system/" + KeyedFile<Traits>::IndexName(), BytesOfAll(index));
}

ArcRecord UnixZip() {
  ArcRecord zip;
  zip.PackProgram = "zip";
  zip.UnpackProgram = "unzip";
  zip.AddSwitches = "-q";
  zip.ExtractSwitches = "-q -o";
  zip.CommentSwitches = "-q -z @1 <@2";
  zip.Extension = "ZIP";
  zip.Signature = "50 4B 03 04";
  return zip;
}

}  // namespace

Station::Station(const netaddress& address) { Describe(address); }

Station::Station(const netaddress& address, std::string_view parent) : dir(parent) { Describe(address); }

void Station::Describe(const netaddress& address) {
  setup = DefaultSetup();
  setup.Addresses[0] = address;
  setup.SysOpName = "Test Sysop";
  setup.SystemName = "Test Station";
  setup.MailerMode = MailerModeType::BinkleyMode;
  setup.NodeDefaults.TicMode = TicModeType::Normal;
  setup.ExternalPrograms = {};
  // The table counts from 0 and archiver numbers from 1, so number 5 goes into slot 4. This must
  // come after the line above, which empties the whole table.
  setup.ExternalPrograms.Archivers[NodeMGRrec::kDefaultCompression - 1] = UnixZip();
  setup.RunRedirect = true;

  dir.MakeDir("system");
  setup.LogFile = dir / kLogName;
  setup.InboundPath = dir.MakeDir("in");
  setup.OutboundPath = dir.MakeDir("out");
  setup.MailerQueuePath = dir.MakeDir("flow/out");
  setup.NetmailPath = dir.MakeDir("netmail");
  setup.MsgBasePath = dir.MakeDir("msgbase");
  setup.QueuePath = dir.MakeDir("queue");
  setup.TicPath = dir.MakeDir("tic");
  setup.BadTicPath = dir.MakeDir("bad");
  setup.TempPath = dir.MakeDir("temp");
  setup.TemplatePath = dir.MakeDir("templates");
  setup.BillPath = dir.MakeDir("bills");
}

NodeMGRrec& Station::AddNode(const netaddress& address) {
  const auto known =
      std::find_if(nodes_.begin(), nodes_.end(), [&](const auto& node) { return node.Address == address; });
  // A known node is given back untouched, so a password set on it earlier survives when an echo
  // links to it later.
  if (known != nodes_.end()) return *known;
  NodeMGRrec& node = nodes_.emplace_back(DefaultNodeRecord(setup, address));
  node.SysOp = Concat("Sysop ", address.Node);
  node.AuthorizedGroups = GroupArray::All();
  return node;
}

void Station::Link(ExportArray& list, const std::vector<netaddress>& links) {
  for (const netaddress& address : links) {
    AddNode(address);
    AddExport(list, address, {LinkFlag::SendFiles, LinkFlag::ReceiveFiles});
  }
}

FileMGRrec& Station::AddEcho(std::string_view tag, const std::vector<netaddress>& links) {
  // Growing a deque at its end leaves references to its elements valid, so this one still holds
  // after further echoes are added.
  FileMGRrec& echo = echoes_.emplace_back();
  echo.Tag = tag;
  echo.Description = Concat("About ", tag);
  echo.DestDir = dir.MakeDir("files/" + LowerStr(tag));
  echo.AkaIndex = kNoPreferredAka;
  Link(echo.Links, links);
  return echo;
}

EchoMGRrec& Station::AddMsgArea(std::string_view tag, const std::vector<netaddress>& links) {
  EchoMGRrec& area = msgAreas_.emplace_back();
  area.Tag = tag;
  area.Description = Concat("About ", tag);
  area.BaseType = MsgBaseType::Msg;
  area.BasePath = dir.MakeDir("msgbase/" + LowerStr(tag));
  Link(area.Links, links);
  return area;
}

GrpFileMgrRec& Station::AddGroup(std::uint8_t number, std::string_view title, std::string_view areaMasks) {
  GrpFileMgrRec& group = groups_.emplace_back();
  group.Title = title;
  group.Template.Group = number;
  group.Template.Tag = areaMasks;
  group.Template.DestDir = dir.MakeDir("files");
  group.Template.AkaIndex = kNoPreferredAka;
  return group;
}

MagicFileMgrRec& Station::AddMagic(MagicKind kind, std::string_view fileMask) {
  MagicFileMgrRec& magic = magicNames_.emplace_back();
  magic.Kind = kind;
  magic.FileMask = fileMask;
  return magic;
}

HatchMGRrec& Station::AddHatch(std::string_view tag, std::string_view fileSpec) {
  HatchMGRrec& hatch = hatchEntries_.emplace_back();
  hatch.Tag = tag;
  hatch.FileSpec = fileSpec;
  return hatch;
}

GroupMgrRec& Station::AddReport(std::string_view templateName) {
  GroupMgrRec& report = reports_.emplace_back();
  report.Groups = GroupArray::All();
  report.Template = templateName;
  return report;
}

AreaMGRRec& Station::AddFileFindArea(std::string_view name) {
  AreaMGRRec& area = fileFindAreas_.emplace_back();
  area.Name = name;
  return area;
}

void Station::Save() {
  Close();
  dir.Write("system/setup.gvn", BytesOf(setup));
  WritePair<NodeTraits>(dir, nodes_);
  WritePair<FAreasTraits>(dir, echoes_);
  // The index order depends on a setup switch here, so the traits get the same value that goes
  // into setup.gvn.
  WritePair<MAreasTraits>(dir, msgAreas_, {.SortByGroup = setup.GroupOrderAreas});
  WritePair<GroupTraits>(dir, groups_);
  WritePair<MagicTraits>(dir, magicNames_);
  WritePair<HatchTraits>(dir, hatchEntries_);
  WritePair<ReportTraits>(dir, reports_);
  if (!fileFindAreas_.empty()) WritePair<AreasTraits>(dir, fileFindAreas_);
  saved_ = true;
}

Config& Station::Open() { return config_ ? *config_ : Reopen(); }

Config& Station::Reopen() {
  // Once the station is saved the files are not written again, or a new run would lose what the
  // one before changed on disk. Both branches end the present run, as Save starts with Close.
  saved_ ? Close() : Save();
  counters = {};
  // Config comes first because the log's path is in the setup it reads.
  config_ = std::make_unique<Config>(SystemDir(), log);
  log.OpenLogFile(config_->TranslatedPath(config_->Setup().LogFile), "test");
  return *config_;
}

void Station::Close() {
  // Config was given the log, so it is destroyed while the log is still open.
  config_.reset();
  log.CloseLog();
}

std::string Station::LogText() const { return dir.Exists(kLogName) ? dir.Read(kLogName) : ""; }

std::vector<std::string> Station::Waiting() const {
  std::vector<std::string> waiting = dir.List("in");
  for (const std::string& marks : dir.List("system/PKTMARKS")) {
    // The text from the last dash on goes, so "a-b.pkt-12" becomes "a-b.pkt marked"; a name
    // without a dash is kept whole.
    waiting.push_back(marks.substr(0, marks.rfind('-')) + " marked");
  }
  std::sort(waiting.begin(), waiting.end());
  return waiting;
}

}  // namespace gorvan::test
