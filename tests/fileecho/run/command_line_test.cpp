/*
 * Checks how typed words become a CommandLine, or a fault text that quotes the offending word.
 * ParseText splits a string at spaces and passes the words to the parser; Parse keeps just the
 * parsed line for tests that expect success. The normal form is checked through the log, where
 * commands and switches appear in a fixed order and passwords are masked. Values that the log
 * leaves out are read from the parsed line directly.
 */
#include "fileecho/run/command_line.h"

#include <gmock/gmock.h>

#include "shared/text/strings.h"
#include "support/station.h"

namespace gorvan {
namespace {

ParsedCommandLine ParseText(std::string_view text) {
  const std::vector<std::string_view> words = SplitWords(text);
  return ParseCommandLine({words.begin(), words.end()});
}

std::optional<CommandLine> Parse(std::string_view text) { return ParseText(text).Line; }

// The operator is told what to mend, by the word that he typed.
TEST(CommandLine, RefusesWhatItCannotAccountForAndSaysWhy) {
  // A command may be one letter or the full word, so "f" passes elsewhere while "Fi" fails. 1e308
  // is a valid number and fails by its range, whereas inf and nan are refused as amounts
  // altogether.
  const std::pair<const char*, const char*> cases[] = {
      {"-Crash", "No command given"},
      {"Scan X", "Unknown command: 'X'"},
      {"Fi", "Unknown command: 'Fi'"},
      {"File /NoCrc", "Unknown command: '/NoCrc'"},
      {"Scan -nocrx", "Unknown switch: '-nocrx'"},
      {"-NoKill Scan", "-NoKill needs File, Mgr or Echo"},
      {"Announce -nodupe", "-NoDupe needs File, Mgr or Echo"},
      {"Notify 2:abc", "Bad address mask: '2:abc'"},
      {"Scan -Groups 1", "-Groups needs Notify or Bill"},
      {"Scan -file X", "-file needs Notify or Bill"},
      {"Notify -File", "-File needs a value"},
      {"Credit 2:280/1", "Credit needs a mask and an amount"},
      {"c 2:280/1 12x", "Bad amount: '12x'"},
      {"Credit 2:280/1 inf", "Bad amount: 'inf'"},
      {"Credit 2:280/1 nan", "Bad amount: 'nan'"},
      {"Credit 2:280/1 1e308", "Bad amount: '1e308', it must be from -9999999 to 9999999"},
      {"Credit 2:280/1 -10000000", "Bad amount: '-10000000', it must be from -9999999 to 9999999"},
      {"Credit x 1", "Bad address mask: 'x'"},
      {"Credit 2:x/1 1", "Bad address mask: '2:x/1'"},
      {"FakeMgr 2:280/1", "FakeMgr needs an address and a request"},
      {"Scan fakemgr 2:280/1 x", "fakemgr must be the first word"},
      {"FakeZiv nobody x", "Unknown command: 'nobody'"},
      {"Rp", "Rp needs the words of the session"},
  };
  for (const auto& [text, fault] : cases) {
    const ParsedCommandLine parsed = ParseText(text);
    EXPECT_FALSE(parsed.Line) << text;
    // The text has to be exact, including the upper or lower case in which the word was typed.
    EXPECT_EQ(parsed.Fault, fault) << text;
  }
  // No words ask for the usage text, which is no mistake.
  const ParsedCommandLine none = ParseText("");
  EXPECT_FALSE(none.Line);
  EXPECT_EQ(none.Fault, "");
}

TEST(CommandLine, IsLoggedInItsNormalFormAndOffTheScreen) {
  // Group numbers are joined into ranges, so 1,2,3,7 becomes 1..3,7, and 281/5 gains zone 2.
  // Switches without effect on the given commands are dropped, as with Scan -NoCrc. What is set as
  // a password or parameter appears as ***.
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
  // One station collects the log of all cases, which is why each check looks at the end of the
  // text.
  test::Station station;
  station.Open();
  for (const auto& [typed, logged] : cases) {
    const std::optional<CommandLine> line = Parse(typed);
    ASSERT_TRUE(line) << typed;
    LogCommandLine(*line, test::kHub, station.log);
    EXPECT_THAT(station.LogText(), testing::EndsWith(std::string("Command : ") + logged + '\n'));
  }
  // Checked once after the loop, so it covers every case above.
  EXPECT_EQ(station.shown, "");
}

TEST(CommandLine, KeepsWhatTheLogDoesNotShow) {
  EXPECT_TRUE(Parse("File")->CmdMgr);
  // The name is cut to eight characters and put in capitals.
  EXPECT_EQ(Parse("Notify -file monthlylist")->NotifyTemplate, "MONTHLYL");
  EXPECT_EQ(Parse("Credit 2:*/* -2.5")->CreditAmount, -2.5);
  // The words after Rp belong to the session and a switch is no command, so nothing is left here
  // for the station to do. In the next line ReLink comes before Rp and counts.
  EXPECT_FALSE(Parse("-Crash Rp x")->HasStationCommand());
  EXPECT_TRUE(Parse("ReLink Rp x")->HasStationCommand());
}

}  // namespace
}  // namespace gorvan
