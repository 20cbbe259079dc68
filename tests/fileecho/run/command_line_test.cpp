#include "fileecho/run/command_line.h"

#include <gmock/gmock.h>

#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan {
namespace {

std::optional<CommandLine> Parse(std::string_view text) {
  const std::vector<std::string_view> words = SplitWords(text);
  return ParseCommandLine({words.begin(), words.end()});
}

TEST(CommandLine, RefusesWhatItCannotAccountFor) {
  for (const char* text : {"",
                           "-Crash",
                           "Scan X",
                           "Fi",
                           "File /NoCrc",
                           "-NoKill Scan",
                           "Announce -NoDupe",
                           "Notify 2:abc",
                           "Scan -Groups 1",
                           "Scan -File X",
                           "Notify -File",
                           "Credit 2:280/1",
                           "Credit 2:280/1 12x",
                           "Credit 2:280/1 inf",
                           "Credit 2:280/1 nan",
                           "Credit x 1",
                           "Credit 2:x/1 1",
                           "FakeMgr 2:280/1",
                           "Scan FakeMgr 2:280/1 x",
                           "FakeZiv nobody x",
                           "Rp"}) {
    EXPECT_FALSE(Parse(text)) << text;
  }
}

TEST(CommandLine, IsLoggedInItsNormalFormAndOffTheScreen) {
  const std::pair<const char*, const char*> cases[] = {
      {"f", "File"},
      {"-nomagic a file -nokill -hold -NOCRC s ff e -crash",
       "Scan Echo FileFind File -NoCrc -NoKill -NoMagic Announce -Crash -Hold"},
      {"File -NoSpaceChk -TossBad -NoDupe -NoNew -NoSize", "File -NoSize -NoNew -NoDupe -TossBad -NoSpaceChk"},
      {"relink m -NoDupe rerequest", "ReRequest ReLink Mgr"},
      {"Scan -NoCrc", "Scan"},
      {"n -Groups 1,2,3,7", "Notify -Groups 1..3,7"},
      {"b 281/5 Scan", "Scan Bill 2:281/5"},
      {"c 2:280/1 -12.50", "Credit 2:280/1 -12.50"},
      {"Credit * 1", "Credit"},
      {"Rp -SRIF file.srf File", "Rp -SRIF file.srf File "},
      {"fakefix 2:280/1 +games %pause", "FakeZiv 2:280/1 +GAMES %PAUSE"},
      {"FakeMgr 2:280/1 %password a=b +x %e,two %p=three % pktpassword four %p = five",
       "FakeMgr 2:280/1 %PASSWORD *** +X %E,*** %P=*** % PKTPASSWORD *** %P = ***"},
  };
  test::Station station;
  station.Open();
  for (const auto& [typed, logged] : cases) {
    const std::optional<CommandLine> line = Parse(typed);
    ASSERT_TRUE(line) << typed;
    LogCommandLine(*line, test::kHub, station.log);
    EXPECT_THAT(station.LogText(), testing::EndsWith(std::string("Command : ") + logged + '\n'));
  }
  EXPECT_EQ(station.shown, "");
}

TEST(CommandLine, KeepsWhatTheLogDoesNotShow) {
  EXPECT_TRUE(Parse("File")->CmdMgr);
  EXPECT_EQ(Parse("Notify -file monthlylist")->NotifyTemplate, "MONTHLYL");
  EXPECT_EQ(Parse("Credit 2:*/* -2.5")->CreditAmount, -2.5);
  EXPECT_FALSE(Parse("-Crash Rp x")->HasStationCommand());
  EXPECT_TRUE(Parse("ReLink Rp x")->HasStationCommand());
}

}  // namespace
}  // namespace gorvan
