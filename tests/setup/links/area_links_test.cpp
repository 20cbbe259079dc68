/*
 * Drives the editor for the links of an area and the list of connected echoes with typed keys, and
 * checks the screen and the resulting links. Keys and expectations are queued first and take
 * effect once a screen runs, so the call that opens the screen, Edit or one of the free functions,
 * comes last. The queued keys must also leave that screen again.
 */
#include "setup/links/area_links.h"

#include "setup/links/connected_echoes.h"
#include "setup/node_screens_fixture.h"
#include "setup/nodes/node_manager.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/faults.h"

namespace gorvan {
namespace {

using test::kLink;
using test::kOtherLink;
using test::kUplink;

// Gives address and flags in hexadecimal with a space after each link, so one with SendFiles alone
// reads "2:280/1=01 ".
std::string Described(const ExportArray& links) {
  std::string text;
  for (const ExportEntry& link : links.Used())
    text += Concat(AddressToStr(link.Address), '=', HexByte(link.Flags.ToWord()), ' ');
  return text;
}

class LinksTest : public test::NodeScreensFixture {
 protected:
  // Works on the `links` member, so a second Edit in a test goes on with what the first one left.
  std::string Edit(std::string_view lastKeys, int maxSystems = 255, LinkKind kind = LinkKind::FileEcho) {
    ui.Type(lastKeys);
    EditAreaLinks(Session(), links, "Links", maxSystems, kind, 0);
    return Described(links);
  }

  // Reads the table from disk rather than from the session, which shows whether a change was
  // really stored. The tag must exist, since value() throws otherwise.
  std::string StoredLinks(std::string_view tag) const {
    TFAreasFile file;
    return file.Open(station.SystemDir()) ? Described(file.Read(file.Find(tag).value())->Links) : "not open";
  }

  ExportArray links;
};

// 2:280/200 is entered first and 2:280/1 second, yet the result has them in order of address.
TEST_F(LinksTest, LinksAreTypedOrPickedAndComeBackSorted) {
  station.AddNode(kUplink);
  station.AddNode(kLink);
  Expect("{Enter}{Enter}2:280/200{Enter}", "SysOp         Sysop 200");
  Expect(Item(4) + Item(5) + Item(8) + Item(3) + "{F9}", "  1  S-PH--   2:280/200           Sysop 200");
  Expect("{Enter}", "Msg status    Hold");
  Expect("{Esc}{Ins}" + Item(2), "2  2:280/200              Sysop 200");
  Expect("{Enter}" + Item(6) + Item(7) + "{Esc}", "  2  SR-SPM   2:280/1 ");
  EXPECT_EQ(Edit("{Esc}"), "2:280/1=87 2:280/200=29 ");
}

TEST_F(LinksTest, EmptyRedundantAndSurplusEntriesAreRefused) {
  for (const netaddress& address : {kUplink, kLink, kOtherLink}) {
    station.AddNode(address);
    AddExport(links, address, {LinkFlag::SendFiles});
  }
  Expect("{Ins}", "It is not possible to enter more than 2 systems");
  // The limit of 2 stops a further entry but does not cut the three links that are already there.
  EXPECT_EQ(Edit("{Enter}{Esc}", 2), "2:280/1=01 2:280/200=01 2:281/300=01 ");

  Expect("{Down}{Ins}{Esc}{Ins}{Enter}2:280/1{Enter}{Esc}", "Redundant entry");
  Expect("{Enter}{Enter}", "Edit Address 2");
  Expect("{Enter}2:281/300{Enter}{Esc}", "Redundant entry");
  // Entry 2 was retyped as 2:281/300, which is already listed, and so dropped out. {Del} then
  // removes 2:280/1, which leaves one link of three.
  EXPECT_EQ(Edit("{Enter}{Home}{Del}{Esc}"), "2:281/300=01 ");
}

TEST_F(LinksTest, EachKindOfAreaKeepsOnlyTheFlagsThatItShows) {
  station.AddNode(kLink);
  // As a MessageArea the link loses the bits 0x64, which turns E7 into 83. The StatusOnly edit
  // then starts from 83 and ends with 40 alone.
  AddExport(links, kLink, LinkFlags::FromWord(0xE7));
  Expect("{Enter}", "Receive mail  Yes");
  EXPECT_EQ(Edit("{Esc}{Esc}", 255, LinkKind::MessageArea), "2:280/200=83 ");
  Expect("{Enter}" + Item(3) + Item(4) + "{Esc}", "---C--");
  EXPECT_EQ(Edit("{Esc}", 255, LinkKind::StatusOnly), "2:280/200=40 ");
}

TEST_F(LinksTest, LinkingAnUnknownSystemAddsTheNode) {
  // The session has to be open before the node file is removed, so that the failure appears when
  // the list is asked for.
  Session();
  station.dir.Remove("system/NODEFILE.GVN");
  Expect("{Ins}" + Item(2), "Unable to read the list of nodes");
  Expect("{Enter}" + Item(1) + "2:280/200{Enter}{Esc}", "Add this system to the Node manager now?");
  Expect("y", "System                2:280/200");
  Expect("{Down}{Enter}Jan{Enter}{F10}", "2:280/200           Jan");
  Expect("{Ins}{Enter}2:280/1{Enter}" + Item(5) + "{Esc}", "Add new node to Node manager?");
  // Declining to add the node still keeps the link, so there are two links but one node.
  EXPECT_EQ(Edit("n{Esc}"), "2:280/1=01 2:280/200=03 ");
  EXPECT_EQ(station.Open().FindNode(kLink).SysOp.Str(), "Jan");
  EXPECT_EQ(station.Open().NodeCount(), 1U);
}

// Zone and net are left out where they repeat those of the link before: 1:2/3 and 1:2/4 become
// "1:2/3 4", and 1:3/1 becomes "3/1". Of the hundred nodes from 1000 on, four rows have room up to
// 1044.
TEST_F(LinksTest, TheSummaryIsShortColouredAndCutAfterFourRows) {
  AddExport(links, {1, 2, 3, 0}, {LinkFlag::ReceiveFiles});
  AddExport(links, {1, 2, 4, 0}, {LinkFlag::SendFiles, LinkFlag::Pause});
  AddExport(links, {1, 3, 1, 0}, {});
  for (std::uint16_t node = 1000; node < 1100; ++node) AddExport(links, {1, 3, node, 0}, {});
  // The dots show which cells the summary did not write, such as the row below its fourth.
  ui.kit.FillScreen('.', 7);

  ShowLinkSummary(Session(), links, 2, 1, 255, false);
  EXPECT_EQ(ui.TextAt(1, 1, 18), ".1:2/3 4 3/1 1000 ");
  EXPECT_EQ(ui.TextAt(52, 4, 12), "1043 1044  .");
  EXPECT_EQ(ui.TextAt(2, 5, 1), ".");
  EXPECT_EQ(ui.ColourAt(2, 1), 15);

  // A limit of 3 shows the first three links and blanks the rest of the rows. With colours on, the
  // link that only receives, the paused one and the one without flags each differ.
  ShowLinkSummary(Session(), links, 2, 1, 3, true);
  EXPECT_EQ(Trimmed(ui.TextAt(2, 1, 61) + ui.TextAt(2, 4, 61)), "1:2/3 4 3/1");
  EXPECT_EQ(Concat(ui.ColourAt(2, 1), ' ', ui.ColourAt(8, 1), ' ', ui.ColourAt(10, 1)), "12 11 3");
}

TEST_F(LinksTest, F7ConnectsPausesAndDisconnectsAnEchoOnTheSecondPage) {
  station.setup.MaxConnected = 10;
  // Adds the echoes from 49 down to 10, although the list shows them by name, where ECHO30 is the
  // 21st of 40.
  for (int n = 49; n >= 10; --n) station.AddEcho(Concat("ECHO", n), {kOtherLink});
  station.AddNode(kLink);
  const auto expectStored = [&](const std::string& wanted) {
    // The check runs when the queued keys reach it, long after this lambda has returned, so
    // `wanted` is captured by copy.
    ui.Type("{Esc}").Then([this, wanted] { EXPECT_EQ(StoredLinks("ECHO30"), wanted); });
  };
  Expect("{F7}{PgDn}{Down}{Enter}{Enter}{Esc}", "\xFB ECHO30              About ECHO30");
  expectStored("2:280/200=01 2:281/300=03 ");
  ui.Type("{Enter}{F7}30{Enter}e" + Item(2) + "{F10}");
  expectStored("2:280/200=09 2:281/300=03 ");
  Expect("{Esc}{F7}{PgDn}{Down}{Del}{Enter}{Esc}", "   ECHO30 ");
  expectStored("2:281/300=03 ");
  ui.Type("{Esc}");
  EditNodeManager(Session());
}

// FULL already has its two links, and for ROOMY the write fails. Neither may get the mark of a
// connected echo, and the table on disk must not change.
TEST_F(LinksTest, AnEchoThatCannotBeConnectedStaysUnmarked) {
  station.setup.MaxConnected = 2;
  station.AddEcho("FULL", {kUplink, kOtherLink});
  station.AddEcho("ROOMY", {kUplink});
  Session();
  const std::string before = SystemFile("FAREAS.GVN");
  const test::Faults faults({.On = test::Call::Write});

  Expect("{Enter}{Enter}{Esc}", "It is not possible to enter more than 2 systems");
  Expect("{Enter}{Down}{Enter}{Enter}{Esc}", "Unable to write FAREAS.GVN");
  ui.Type("{Enter}{Esc}");
  ShowConnectedEchoes(Session(), kLink, 0);
  EXPECT_FALSE(ui.Showed("\xFB"));
  EXPECT_TRUE(SystemFile("FAREAS.GVN") == before);

  // Keeps the table open in the station, so that the screen finds it in use and reports that
  // instead of listing echoes.
  station.Open().OpenFileAreaTable();
  Expect("", "It is in use by another program");
  ui.Type("{Enter}");
  ShowConnectedEchoes(Session(), kLink, 0);
}

}  // namespace
}  // namespace gorvan
