#include "setup/nodes/node_manager.h"

#include <map>

#include "setup/node_screens_fixture.h"
#include "shared/text/concat.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using test::kLink;
using test::kUplink;

constexpr netaddress kNewAddress{2, 290, 7, 0};

class NodeManagerTest : public test::NodeScreensFixture {
 protected:
  void Run(std::string_view lastKeys, NodeManagerStart start = NodeManagerStart::View, std::string_view preset = {}) {
    ui.Type(lastKeys);
    EditNodeManager(Session(), start, preset);
  }

  NodeMGRrec Node(const netaddress& address) { return station.Reopen().FindNode(address); }
};

TEST_F(NodeManagerTest, AddsRekeysCopiesAndDeletesInAnIndexThatARunCanRead) {
  Expect("y{Enter}2:280/300{Enter}{Down}{Enter}First{Enter}{F10}", " 1/1 ");
  Expect("{Ins}{Enter}2:280/255.1{Enter}{F10}", " 1/2 ");
  Expect("{Ins}{Enter}1:1/1{Enter}{F10}", " 1/3 ");
  Expect("{End}{F6}{Enter}2:280/256{Enter}{F10}", " 3/4 ");
  Expect("{Home}{Enter}{Enter}3:1/1{Enter}{F10}n", " 4/4 ");
  Expect("2:280/300{Enter}", " 3/4 ");
  Expect("{Del}yn{F5}", "2  2:280/256             First");
  Run("{Esc}{Esc}");

  const std::string index = SystemFile("NODEFILE.IDX");
  TNodeFile file;
  ASSERT_TRUE(file.Open(station.SystemDir()));
  EXPECT_EQ(file.Count(), 3U);
  for (const netaddress& address : {netaddress{2, 280, 255, 1}, netaddress{2, 280, 256, 0}, netaddress{3, 1, 1, 0}}) {
    EXPECT_EQ(file.Read(file.Find(address).value()).value().Address, address);
  }
  ASSERT_TRUE(file.Reindex());
  EXPECT_EQ(SystemFile("NODEFILE.IDX"), index);
}

TEST_F(NodeManagerTest, EveryFieldOfEveryFormReachesItsOffset) {
  station.AddGroup(3, "Three");
  station.setup.Addresses[2] = {9, 9, 9, 0};
  station.setup.ExternalPrograms.Archivers[1] = {ShortString<60>("arj")};
  station.setup.NodeDefaults = {};
  const std::string hold = station.dir.MakeDir("hold");
  const auto pick = [](int item, int choice) { return Item(item) + Item(choice); };
  const auto enter = [](int item, std::string_view text) { return Concat(Item(item), text, "{Enter}"); };

  Expect(enter(2, "Jan") + Item(4), "Route via             n/a");
  Expect(Item(17) + Item(2), "Copy other files      n/a");
  ui.Type("{Esc}" + enter(3, hold) + Item(5) + " {Esc}" + enter(6, "echo") + enter(7, "mgr"));
  Expect(enter(8, "Pkt"), "Fileecho password     \xFE\xFE\xFE\xFE ");
  Expect(pick(9, 3), "Use aka               9:9/9");
  ui.Type(pick(10, 6) + pick(11, 2) + pick(12, 3) + enter(4, "2:280/1") + pick(13, 4) + pick(14, 2) + Item(15));

  Expect(Item(16) + enter(1, "jan@example.org") + Item(3), "Crash mail     n/a");
  Expect(pick(2, 5) + Item(4) + pick(5, 3) + Item(6) + "{F9}", "Internet options      Everything on hold");
  ui.Type(Item(17));
  for (int item = 1; item <= 9; ++item) ui.Type(Item(item));
  Expect("{F10}" + Item(18) + Item(2), "Bill groups    n/a");
  Expect(pick(1, 2), "Membership fee n/a");
  ui.Type(pick(1, 3) + Item(2) + " {Esc}" + enter(3, "-9999999") + enter(4, "2") + enter(5, "0.5") + enter(6, "12"));
  ui.Type(pick(7, 4) + enter(8, "1.5") + enter(9, "4") + "{Esc}");
  Run("{Esc}y", NodeManagerStart::AddOne, "x;y;aka;5");

  std::string wanted(398, '\0');
  const std::map<std::size_t, std::string> fields = {
      {0, "\2\0\x18\1\5\0"s},
      {8, "\3Jan"},
      {44, "\4ECHO"},
      {65, "\x08"},
      {97, "\2\1\1\1\1\5\1\2\2\1\1\2\1\1"},
      {111, "\3MGR"},
      {132, "\1\3\2\0\x18\1\1\0\0\0\2\x08"s},
      {175, "\0\0\0\xE0\xCF\x12\x63\xC1"s},
      {190, "\x40"},
      {197, "\xE0\x3F\3\14"},
      {207, "\xF8\x3F"},
      {211, static_cast<char>(hold.size()) + hold},
      {278, "\x10\x40\3Pkt"},
      {289, "\17jan@example.org"},
      // The last: ArcMail switched off, from the Yes that a new record starts with.
      {350, "\4\2\1\2\0"s},
  };
  for (const auto& [offset, bytes] : fields) wanted.replace(offset, bytes.size(), bytes);
  EXPECT_EQ(SystemFile("NODEFILE.GVN"), wanted);
}

TEST_F(NodeManagerTest, ANodeNeedsAnAddressANameAndABillDay) {
  Expect("{Down}{Enter}{Ctrl-Y}{Enter}{F10}", "A system address must be specified");
  Expect("{Enter}{Enter}2:280/5{Enter}{F10}", "A sysop name must be specified");
  Expect("{Enter}{Enter}Jan{Enter}" + Item(18) + Item(1) + Item(2) + "{Esc}{F10}", "Accepted values are 1-28");
  Expect("{Enter}{Enter}" + Item(7) + Item(2) + Item(6) + "9{Enter}{Esc}{F10}", "Accepted values are 1-7");
  Run("{Enter}{Enter}" + Item(6) + "7{Enter}{Esc}{F10}", NodeManagerStart::AddOne);
  EXPECT_EQ(Node({2, 280, 5, 0}).BillDay, 7);
}

TEST_F(NodeManagerTest, NewNodesStartFromTheDefaultsThatF3Edits) {
  station.setup.NodeDefaults = {};
  station.AddNode(kLink);
  Expect("{F3}" + Item(1), "Select groups");
  Expect(" {Esc}" + Item(2) + Item(3) + Item(8) + Item(9), "Compression type      ZIP");
  Run("{Esc}{Ins}{Enter}2:290/7{Enter}{F10}{Esc}");

  EXPECT_EQ(Session().Setup().NodeDefaults.FileAttachStatus, SendStatus::Crash);
  const NodeMGRrec node = Node(kNewAddress);
  EXPECT_EQ(node.FileAttachStatus, SendStatus::Crash);
  EXPECT_TRUE(node.ForwardRequests && node.AllowAutoAdd && node.AuthorizedGroups == GroupArray{0});
  EXPECT_EQ(Concat(node.SysOp, node.UseAka, node.Compression), "SysOp-15");
  // As the upgrade sets it for older records.
  EXPECT_TRUE(node.CompressArcMail);
}

TEST_F(NodeManagerTest, ValuesOutOfRangeShowAsEmptyAndAreKept) {
  NodeMGRrec& node = station.AddNode(kLink);
  node.UseAka = 41;
  node.Compression = 11;
  node.FileAttachStatus = SendStatus{6};
  ui.Then([&] {
    for (const int row : {11, 12, 16}) EXPECT_EQ(Trimmed(ui.TextAt(34, row, 30)), "") << row;
    EXPECT_EQ(ui.TextAt(10, 23, 2), "\xC0\xC4") << "the frame stays off the key line";
  });
  Run("{Enter}" + Item(10) + "{Esc}{Esc}{Esc}");
  EXPECT_EQ(SystemFile("NODEFILE.GVN"), BytesOf(node));
}

TEST_F(NodeManagerTest, AGlobalEditWritesAndCountsOnlyTheNodesThatDiffer) {
  for (std::uint16_t n = 1; n <= 6; ++n) station.AddNode({2, 280, n, 0}).Inactive = n == 2 || n == 4;
  std::optional<test::Faults> writes;
  Expect("{F2}" + Item(5) + "{Esc}", "Global edit");
  ui.Type("{Enter}y     {Enter}").Then([&] { writes.emplace(test::FaultPlan{.On = test::Call::Write, .Nth = 0}); });
  Expect("y", "Toggled the Inactive field for 3 records");
  ui.Then([&] { EXPECT_EQ(writes->Count(), 3); });
  Expect("{Enter}" + Item(2) + "{Enter}" + Item(3) + "{Esc}{F2}{Esc}y", "Other mail status field for 6 records");
  Expect("{Enter}" + Item(14) + "{Esc} {Esc}y", "Changed the Compression type field for 1 records");
  Run("{Enter}{Esc}{Esc}");

  for (std::uint16_t n = 1; n <= 6; ++n) {
    EXPECT_EQ(Node({2, 280, n, 0}).Inactive, n <= 5) << n;
    EXPECT_EQ(Node({2, 280, n, 0}).MailStatus, SendStatus::Crash);
  }
  EXPECT_EQ(Node({2, 280, 1, 0}).Compression, 1);
}

// Each of the five files has one record that links kUplink, paused, and kLink. All files are in lower case.
class NodeReferencesTest : public NodeManagerTest {
 protected:
  using Files = std::map<std::string, std::string>;
  static constexpr std::pair<const char*, std::size_t> kLists[] = {
      {"fareas.gvn", 244}, {"mgicfile.gvn", 261}, {"reports.gvn", 298}, {"grpfile.gvn", 244}, {"mareas.gvn", 472}};

  static std::string Link(const netaddress& address, char flags) { return Concat(BytesOf(address), flags); }

  NodeReferencesTest() {
    station.setup.MaxConnected = 10;
    station.AddNode(kUplink);
    station.AddNode(kLink);
    for (ExportArray* links : {&station.AddEcho("GAMES").Links, &station.AddMagic(MagicKind::ForwardTo, "*").Links,
                               &station.AddReport("NEW").Links, &station.AddGroup(1, "One").Template.Links,
                               &station.AddMsgArea("CHAT").Links, &station.AddEcho("").Links}) {
      AddExport(*links, kUplink, {LinkFlag::Pause});
      AddExport(*links, kLink, {LinkFlag::SendFiles});
    }
    Session();
    for (const std::string& name : station.dir.List("system")) {
      const std::string bytes = SystemFile(name);
      station.dir.Remove("system/" + name);
      station.dir.Write("system/" + LowerStr(name), bytes);
    }
    Session().Configuration.LoadGroupTable(true);
    before = Snapshot();
  }

  Files Snapshot() const {
    Files files;
    for (const std::string& name : station.dir.List("system")) files[name] = SystemFile(name);
    return files;
  }

  // But for the node file, nothing else has changed.
  void ExpectLists(const std::string& links) {
    Files wanted = before;
    const Files found = Snapshot();
    for (const auto& [name, offset] : kLists) wanted[name].replace(offset, links.size(), links);
    for (const char* name : {"nodefile.gvn", "nodefile.idx"}) wanted[name] = found.at(name);
    for (const auto& [name, bytes] : found) EXPECT_TRUE(bytes == wanted[name]) << name;
  }

  Files before;
};

TEST_F(NodeReferencesTest, AllFiveFilesFollowANewAddressAndADeletion) {
  Expect("{Enter}{Enter}2:290/7{Enter}{F10}y", "Replaced node in 5 place(s)");
  ui.Then([&] { ExpectLists(Link(kLink, 1) + Link(kNewAddress, 8)); });
  Expect("{Enter}{Home}{Del}yy", "Removed node in 5 place(s)");
  Run("{Enter}{Esc}");
  ExpectLists(Link(kNewAddress, 8) + Link({}, 0));
  EXPECT_EQ(station.Reopen().NodeCount(), 1U);
}

TEST_F(NodeReferencesTest, AListThatHoldsTheNewAddressOnlyLosesTheOld) {
  Expect("{End}{Del}yn{Enter}{Enter}2:280/200{Enter}{F10}y", "Replaced node in 5 place(s)");
  Run("{Enter}{Esc}");
  ExpectLists(Link(kLink, 1) + Link({}, 0));
}

TEST_F(NodeReferencesTest, ARefusedOrFailedSaveChangesNothing) {
  std::optional<test::Faults> faults;
  Expect("{Enter}{Enter}2:280/200{Enter}{F10}", "Duplicate entry");
  ui.Type("{Enter}{Enter}2:290/7{Enter}").Then([&] { faults.emplace(test::FaultPlan{.On = test::Call::Rename}); });
  Expect("{F10}", "Unable to write nodefile.idx");
  Run("{Enter}{F9}{Esc}");
  EXPECT_FALSE(ui.Showed("Replace node"));
  EXPECT_TRUE(Snapshot() == before);
}

TEST_F(NodeReferencesTest, FilesThatCannotBeWalkedAreNamed) {
  station.dir.Remove("system/mgicfile.gvn");
  const auto held = File::Open(station.SystemDir() + "grpfile.gvn", OpenMode::Exclusive);
  const test::Faults faults({.On = test::Call::Write, .PathHolds = "fareas"});
  Expect("{Del}yy", "Unable to update fareas.gvn");
  Expect("{Enter}", "Unable to update grpfile.gvn");
  Expect("{Enter}", "Removed node in 2 place(s)");
  Run("{Enter}{Esc}");
  EXPECT_TRUE(SystemFile("fareas.gvn") == before["fareas.gvn"]);
}

TEST_F(NodeReferencesTest, TheManagerDoesNotOpenDuringARun) {
  station.Reopen().LoadNodeTable();
  before = Snapshot();
  Expect("", "Unable to open nodefile.gvn");
  Run("{Enter}");
  EXPECT_TRUE(Snapshot() == before);
}

}  // namespace
}  // namespace gorvan
