/*
 * Runs %resend requests from one node through the area robot and checks the answer, the files
 * written for it and the node's record afterwards. The fixture puts three files on disk but lists
 * two, and links two nodes to GAMES, so a test can tell listed from present and the requester from
 * the other link.
 */
#include "areamgr_fixture.h"

namespace gorvan::test {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class Resend : public AreaMgrFixture {
 protected:
  Resend() {
    for (const char* name : {"a1.zip", "a2.zip", "a3.zip"})
      station.dir.Write(Concat("files/games/", name), "123456789");
    station.dir.Write("files/games/FILES.BBS", "A1.ZIP       First game\nA2.ZIP       Second game\n");
  }

  FileMGRrec& echo = station.AddEcho("GAMES", {kLink, kOtherLink});
};

TEST_F(Resend, SendsEachListedMatchToTheRequesterAlone) {
  // a3.zip is on disk but not in FILES.BBS, so it counts as not found. The resent files come first
  // in the answer, though a3.zip was asked for first.
  EXPECT_EQ(Request("%resend games:a3.zip\r%resend games:a*.*").at(0).Body,
            "Resent    : GAMES:a1.zip\nResent    : GAMES:a2.zip\nA3.ZIP not found in fileecho GAMES\n");
  // The name is net and node in hex, 0118 = 280 and 00c8 = 200, so the one flow file is the
  // requester's.
  EXPECT_THAT(station.dir.List("flow/out"), testing::ElementsAre("011800c8.flo"));
  EXPECT_THAT(station.dir.Read("flow/out/011800c8.flo"), HasSubstr(station.dir / "files/games/a2.zip\n"));
  const std::vector<std::string> tics = station.dir.List("tic");
  ASSERT_EQ(tics.size(), 2U);
  EXPECT_THAT(station.dir.Read("tic/" + tics[0]),
              StartsWith("Area GAMES\nOrigin 2:280/100\nFrom 2:280/100\nFile a1.zip\nSize 9\nDesc First game\n"
                         "Crc CBF43926\n"));
}

TEST_F(Resend, FindsNothingThatTheNodeMayNotSee) {
  link.AuthorizedGroups = {0};
  // The echo shares the directory of GAMES, where a1.zip exists, so its group or pass-through
  // option is what hides the file.
  const auto beside = [&](std::string_view tag) -> FileMGRrec& {
    FileMGRrec& other = station.AddEcho(tag);
    other.DestDir = echo.DestDir;
    return other;
  };
  beside("CLOSED").Group = 1;
  beside("THRU").Options.Set(EchoOption::PassThru);
  station.AddEcho("MAPS");
  for (const std::string_view what :
       {"closed:a1.zip", "thru:a1.zip", "none:a1.zip", "maps:../games/a1.zip", "maps:..\\games\\a1.zip", "games:"}) {
    EXPECT_THAT(Request(Concat("%resend ", what)).at(0).Body, HasSubstr(" not found in fileecho ")) << what;
  }
  EXPECT_THAT(station.dir.List("flow/out"), IsEmpty());
}

TEST_F(Resend, ChargesTheRequestersShareAndLeavesHimTheSubjectOfTheRest) {
  echo.CostUnit = CostUnitType::PerFile;
  echo.UnitCost = 5;
  echo.CostShare = CostShareType::AllSystems;
  link.Billing = BillingType::Yes;
  link.BillGroups = GroupArray::All();
  // Two systems share the cost of 5, so a file costs 2.5: the first takes the credit from 2 to
  // -0.5 and the second is refused.
  link.Credit = 2;
  link.TicMode = TicModeType::Advanced;
  link.RouteVia = kOtherLink;
  station.AddEcho("MAPS");

  EXPECT_THAT(Bodies(Request("%resend games:a?.zip\r%pause\r+maps")),
              testing::Contains("Resent    : GAMES:a1.zip\nUnable to resend GAMES:a2.zip\n"));
  EXPECT_EQ(Node().Credit, -0.5);
  // The files are routed via kOtherLink, yet the commands after %resend must still act on the
  // requester.
  EXPECT_TRUE(Node().Inactive && LinkOf("MAPS"));
  EXPECT_FALSE(Node(kOtherLink).Inactive || LinkOf("MAPS", kOtherLink));
}

}  // namespace
}  // namespace gorvan::test
