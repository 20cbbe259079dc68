/*
 * Runs the whole update program on a scripted terminal, against record files in a temporary
 * directory. The answers and the expected boxes are queued before Run, which works through them
 * and returns when the program ends. With /FORCE and a directory the program asks once and then
 * takes all five files in turn; otherwise it offers a menu and finds the files through the
 * environment. The terminal's history of boxes and the files on disk are checked afterwards.
 */
#include "update/update_main.h"

#include <gtest/gtest.h>

#include "shared/files/file.h"
#include "shared/text/concat.h"
#include "support/old_records.h"
#include "support/scoped_env.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

struct Update : testing::Test {
  void Run(std::vector<std::string> arguments = {}) { UpdateMain(terminal, arguments); }
  // The check runs during Run, when the caller's string may be gone, so the text is copied into
  // it.
  void ExpectBox(const std::string& text, std::string_view answer) {
    terminal.Then([this, text] { EXPECT_TRUE(terminal.Shows(text)) << text << '\n' << terminal.Text(); }).Type(answer);
  }

  test::TempDir dir{"/tmp"};
  // The root ends with a separator, which is cut off here, so the program has to add its own. This
  // member must stay below dir, whose path it uses when it is built.
  test::ScopedEnv configDir{"GORVAN", dir.Root().substr(0, dir.Root().size() - 1)};
  test::ScriptedTerminal terminal;
};

TEST_F(Update, EachRefusalHasItsBoxAndChangesNothing) {
  // Each file meets a different obstacle: a directory in place of the file, records that are
  // already new, one byte too many, a file held open by someone else, and a full set of backup
  // names from BAK to BA9.
  dir.MakeDir("hatch.gvn");
  dir.Write("mgicfile.gvn", test::OldMagicName().New);
  dir.Write("FAREAS.GVN", test::OldEcho().Old + "x");
  // Has to stay open until Run is over, as closing it would end the share violation.
  const auto inUse = File::Open(dir.Write("GRPFILE.GVN", test::OldGroup().Old), OpenMode::Exclusive);
  dir.Write("NODEFILE.GVN", test::OldNode().Old);
  for (char last : std::string("K123456789")) dir.Write(Concat("NODEFILE.BA", last), "earlier");
  const auto names = dir.List();

  terminal.Type("y");
  for (const char* text : {"HATCH.GVN", "MGICFILE.GVN", "fareas.gvn", "grpfile.gvn", "nodefile.gvn"}) {
    ExpectBox(dir / text, "{Enter}");
  }
  Run({"/FORCE", dir.Root()});

  // The question at the start and then one box for each file, in the order in which they are
  // converted.
  const char* boxes[] = {"Do you want", "not found",       "has already been updated",
                         "is corrupt",  "share violation", "Too many backup files for"};
  ASSERT_EQ(terminal.History().size(), std::size(boxes));
  for (std::size_t box = 0; box < std::size(boxes); ++box) {
    EXPECT_NE(terminal.History()[box].find(boxes[box]), std::string::npos) << terminal.History()[box];
  }
  EXPECT_FALSE(terminal.Showed("Welcome"));
  EXPECT_EQ(dir.List(), names);
  EXPECT_EQ(dir.Read("GRPFILE.GVN"), test::OldGroup().Old);
  EXPECT_EQ(dir.Read("NODEFILE.GVN"), test::OldNode().Old);
}

TEST_F(Update, EachMenuItemConvertsItsOwnFile) {
  for (const auto& record : test::OldRecords()) dir.Write(record.FileName, record.Old);
  terminal.Type("{Enter}");
  for (const char* file : {"MGICFILE.GVN", "HATCH.GVN", "fareas.gvn", "grpfile.gvn", "nodefile.gvn"}) {
    // This Enter converts the file, and the one after "o" runs the same item again. The answer
    // that the file has already been updated proves that the item converted its own file and no
    // other. Down then goes to the next item.
    terminal.Type("{Enter}");
    ExpectBox(Concat("Converting ", file, ", please wait"), "o{Enter}");
    ExpectBox("has already been updated", "c{Down}");
  }
  ExpectBox("Convert the Magic filename configuration to 6.01 format", "{Esc}");
  ExpectBox("  Run GSETUP Index", "o");
  // In lower case, the switch does not start a forced run. The menu appears and the directory
  // given here is not used.
  Run({"/force", "/ignored/"});
  EXPECT_TRUE(terminal.ScriptIsUsedUp());
}

TEST_F(Update, ForcedDirectoryIsJoinedWithItsSeparator) {
  dir.Write("sub/HATCH.GVN", test::OldHatchEntry().Old);
  terminal.Type("Y");
  // The directory is given without a separator at its end; simply appending the name would look
  // for subHATCH.GVN.
  Run({"/FORCE", dir / "sub"});
  EXPECT_FALSE(terminal.Showed("subHATCH.GVN"));
  EXPECT_TRUE(terminal.Showed("Run TALIK"));
  EXPECT_EQ(dir.Read("sub/HATCH.GVN"), test::OldHatchEntry().New);
}

// Once for the directory, by its full path, in place of a box for each of the five files.
TEST_F(Update, ForcedRunSaysWhenTheDirectoryGivesItNothingToConvert) {
  // The directory is not really empty: a file that is not one of the five must not count as
  // something to convert.
  dir.Write("empty/setup.gvn", "");
  const struct {
    std::string Directory;
    std::string_view Shown;
  } cases[] = {
      {dir / "missing", "does not exist"},
      {dir / "empty", "holds none of the record files of an older release"},
  };
  for (const auto& [directory, shown] : cases) {
    // A fresh terminal for each case, so that its history holds only the question and the one
    // report.
    terminal = test::ScriptedTerminal();
    terminal.Type("Y");
    ExpectBox(directory + "/", "{Enter}");
    Run({"/FORCE", directory});
    ASSERT_EQ(terminal.History().size(), 2u) << directory;
    EXPECT_NE(terminal.History()[1].find(shown), std::string::npos) << terminal.History()[1];
    EXPECT_TRUE(terminal.ScriptIsUsedUp());
  }
}

TEST_F(Update, ForcedRunLeavesItsLastStatusLine) {
  dir.Write("NODEFILE.GVN", test::OldNode().Old);
  terminal.Type("Y");
  Run({"/FORCE", dir.Root()});
  EXPECT_EQ(terminal.TextAt(1, 25, 36), "Converting nodefile.gvn, please wait");
}

TEST_F(Update, ScreenReaderCursorFollowsTheMenuInMonochrome) {
  terminal = test::ScriptedTerminal({}, false);
  terminal.Type("y{Down}").Then([&] {
    // A screen reader follows the cursor, so it must stand on the chosen item, the second one
    // after Down. Colour 112 is 0x70, black on light grey.
    const ScreenCursor cursor = terminal.Cursor();
    EXPECT_EQ(terminal.TextAt(cursor.Column, cursor.Row, 13), "Convert Hatch");
    EXPECT_EQ(terminal.ColourAt(cursor.Column, cursor.Row), 112);
    EXPECT_EQ(terminal.ColourAt(1, 1), 112);
  });
  Run({"-sfi"});
  // Shows that the queued check was reached, since it would otherwise be skipped without a
  // failure.
  EXPECT_TRUE(terminal.ScriptIsUsedUp());
}

}  // namespace
}  // namespace gorvan
