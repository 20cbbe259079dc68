/*
 * Follows one new file echo into the files of a Renegade BBS. The first file received creates the
 * echo, adds a record to the BBS's list of areas and starts a file base. The second file must only
 * add to that base, so the test keeps the list from the first run and compares it after the
 * second.
 */
#include <gmock/gmock.h>

#include "run_program.h"
#include "shared/crc32.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "support/bbs_station.h"

namespace gorvan {
namespace {

using test::kUplink;
using testing::HasSubstr;

// A Renegade BBS with one file area, whose new file echoes become areas of the BBS as well.
struct RenegadeBbs : testing::Test, test::BbsStation {
  RenegadeBbs() : BbsStation(14) {
    AddNode(kUplink).AllowAutoAdd = true;
    FileMGRrec& group = AddGroup(1, "Games", "GAMES*").Template;
    group.Options2.Set(EchoOption2::OwnDirectory);
    group.Options2.Set(EchoOption2::AddToBbs);
    group.Options.Set(EchoOption::UpdateFileBase);
    header.UsesFileBase = true;
    // One record of 242 zero bytes, the area that the BBS already has.
    dir.Write("c/CFG/FBASES.DAT", std::string(242, '\0'));
  }

  void Receive(std::string_view name, std::string_view area) const {
    dir.Write(Concat("in/", name), "contents");
    dir.Write(Concat("in/", name, ".tic"), Concat("area ", area, "\nfrom 2:280/1\norigin 2:280/1\nfile ", name,
                                                  "\ndesc A game\ncrc ", HexLong(StrCrc32("contents")), '\n'));
  }
};

TEST_F(RenegadeBbs, ANewEchoBecomesAnAreaAndItsFilesGoIntoTheBaseThatTheBbsNames) {
  AddBbsArea(1);
  Begin();
  Receive("GAME.ZIP", "GAMES.NEW");
  const test::ProgramRun run = test::RunGorvan(*this, {"File"});
  // The new echo is announced by netmail.
  ASSERT_EQ(run.ExitCode, 11) << run.Output;
  EXPECT_THAT(LogText(), HasSubstr("Msg  New area added to BBS"));

  const std::string areas = dir.Read("c/CFG/FBASES.DAT");
  ASSERT_EQ(areas.size(), 2u * 242);
  // The second record has its name at offset 41, with the length first: GAMES.NEW is cut to eight
  // characters, and its dot becomes an underscore.
  EXPECT_EQ(areas.substr(242 + 41, 9), "\x08GAMES_NE");
  const std::string base = dir.Read("c/CFG/GAMES_NE.DIR");
  ASSERT_EQ(base.size(), 2u * 149);
  // The length is 12 because the name is filled up to eight characters before the extension.
  EXPECT_EQ(base.substr(149, 13), "\x0CGAME    .ZIP");

  Receive("MORE.ZIP", "GAMES.NEW");
  ASSERT_EQ(test::RunGorvan(*this, {"File"}).ExitCode, 8);
  EXPECT_EQ(dir.Read("c/CFG/FBASES.DAT"), areas);
  EXPECT_EQ(dir.Read("c/CFG/GAMES_NE.DIR").size(), 3u * 149);
}

}  // namespace
}  // namespace gorvan
