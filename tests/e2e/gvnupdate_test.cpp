/*
 * Runs the built gvnupdate program on a directory of old-format files and compares what it leaves
 * with the known new records. The fixture fills that directory before each test. Conversion is
 * started either by /FORCE with the answer piped in, or by hand on a pseudo terminal. The tests
 * also cover a second run over converted files, a resize, a refusal and a write that fails
 * halfway.
 */
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include <gmock/gmock.h>

#include "config/keyed/reindex.h"
#include "shared/programs/program_runner.h"
#include "support/old_records.h"
#include "support/pseudo_terminal.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::PseudoTerminal;
using test::Repeated;
using testing::HasSubstr;
using testing::Not;

constexpr const char* kProgram = GORVAN_BIN_DIR "gvnupdate";

struct Gvnupdate : testing::Test {
  Gvnupdate() {
    // Three copies of each record, so that a converter that handles only the first, or gets the
    // record length wrong, is caught.
    for (const auto& record : test::OldRecords()) dir.Write(record.FileName, Repeated(record.Old, 3));
  }
  int ForceWithPipedKeys() {
    // The program is last in the pipeline, so the shell's exit code is the program's own. Its
    // output goes to the other directory, because the tests count the files in the converted one.
    return RunAndWait({"/bin/sh", {"-c", R"(echo Y | "$0" /FORCE "$1" >"$2")", kProgram, dir.Root(), out / "shown"}});
  }

  test::TempDir dir;
  test::TempDir out;
};

TEST_F(Gvnupdate, ForcedRunConvertsAllFiveOnce) {
  // The second pass finds converted files and must say so. The same checks then prove that nothing
  // was converted twice and that no backup was overwritten with a new record.
  for (const char* box : {"Run TALIK", "has already been updated"}) {
    ASSERT_EQ(ForceWithPipedKeys(), 0);
    EXPECT_THAT(out.Read("shown"), testing::AllOf(HasSubstr(box), Not(HasSubstr("\x1B"))));
    EXPECT_EQ(dir.List().size(), 10u);
    for (const auto& record : test::OldRecords()) {
      // Compared inside EXPECT_TRUE so that a failure prints the file's name and not two blocks of
      // binary records.
      EXPECT_TRUE(dir.Read(record.FileName) == Repeated(record.New, 3)) << record.FileName;
      EXPECT_TRUE(dir.Read(record.BackupName) == Repeated(record.Old, 3)) << record.BackupName;
    }
  }

  std::size_t entries = 0;
  // Reading the converted files back through the index code must yield 15 entries, 5 files of 3
  // records. It comes last, after the count of files in the directory.
  for (const RebuildOutcome& outcome : RebuildIndexFiles(dir.Root(), false)) entries += outcome.Entries;
  EXPECT_EQ(entries, 5u * 3);
}

TEST_F(Gvnupdate, MenuConvertsOneFileAndLeavesTheTitle) {
  for (const auto& [columns, rows] : {std::pair{80, 24}, {80, 25}, {132, 50}}) {
    // The pass before left this file converted, so each terminal size starts again from one old
    // record.
    dir.Write("NODEFILE.GVN", test::OldNode().Old);
    PseudoTerminal terminal({kProgram}, {.Columns = columns, .Rows = rows, .Directory = dir.Root()});
    // Each text is awaited before its keys are sent. The menu title occurs twice: once when the
    // menu opens, and again when it returns after the conversion.
    const std::pair<std::string_view, std::string_view> dialogue[] = {
        {"Welcome to the GORVAN update utility", "\r"},
        {"─ Convert -> 6.01 ┐", "\033[A"},
        {"Convert the Node Manager configuration", "\r"},
        {"Update procedure completed", "o"},
        {"─ Convert -> 6.01 ┐", "\033"},
        {"Run TALIK", "\r"},
    };
    for (const auto& [text, keys] : dialogue) {
      ASSERT_TRUE(terminal.WaitFor(text)) << text << '\n' << terminal.Text();
      terminal.Send(keys);
    }
    EXPECT_EQ(terminal.WaitForExit(), 0);
    EXPECT_TRUE(terminal.IsAsFound());
    EXPECT_THAT(terminal.Screen().Row(2), HasSubstr("│  UPDATE GORVAN version 4.33 to version 6.01 "));
    EXPECT_EQ(terminal.Screen().StyleAt(1, 1), "0;34;47");
    // The title box ends on row 4 and the rest of the screen is blank. With 24 rows that makes 21
    // line ends after its corner, one for row 4 and one for each of the 20 below it. The cursor
    // waits on row 5 for the shell's prompt.
    EXPECT_THAT(terminal.Text(), testing::EndsWith("═╛" + std::string(rows - 3, '\n')));
    EXPECT_EQ(terminal.Screen().CursorRow(), 5);
    EXPECT_EQ(dir.Read("NODEFILE.GVN"), test::OldNode().New);
    // Only the chosen file was converted, so no backup of another may exist.
    EXPECT_FALSE(dir.Exists("hatch.bak"));
  }
}

// The title is drawn again for the terminal's new size, the menu stands in its middle, and the key line is on the last
// row.
TEST_F(Gvnupdate, TheMenuIsLaidOutAgainAtEachResize) {
  PseudoTerminal terminal({kProgram}, {.Directory = dir.Root()});
  ASSERT_TRUE(terminal.WaitFor("Welcome to the GORVAN update utility")) << terminal.Text();
  terminal.Send("\r");
  ASSERT_TRUE(terminal.WaitFor("─ Convert -> 6.01 ┐")) << terminal.Text();
  const auto repeated = [](std::string_view glyph, int times) {
    std::string text;
    for (; times > 0; --times) text += glyph;
    return text;
  };
  // Gives 0 when the menu is not on the screen, which matches no expected row and keeps the wait
  // going.
  const auto titleRowOf = [&](int rows) {
    for (int row = 1; row <= rows; ++row) {
      if (terminal.Screen().Row(row).find("─ Convert -> 6.01 ┐") != std::string::npos) return row;
    }
    return 0;
  };
  const int titleRow = titleRowOf(25);
  const std::string keyLine = terminal.Screen().Row(25);
  ASSERT_THAT(keyLine, HasSubstr("Convert the"));
  for (const auto& [columns, rows] : {std::pair{100, 40}, {80, 24}}) {
    terminal.Resize(columns, rows);
    EXPECT_TRUE(terminal.WaitUntil([&, columns = columns, rows = rows] {
      const test::AnsiScreen& shown = terminal.Screen();
      // Half of the rows beyond 25 go above the menu: 7 of the 15 at 40 rows. At 24 rows there is
      // nothing to share out, and the menu stays on its row.
      return shown.Row(1) == "╒" + repeated("═", columns - 2) + "╕" && shown.Row(rows - 1) == repeated("═", columns) &&
             shown.Row(rows).starts_with(keyLine) && titleRowOf(rows) == titleRow + std::max(0, rows - 25) / 2;
    })) << columns
        << 'x' << rows << '\n'
        << terminal.Text();
  }
  terminal.Send("\033");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_TRUE(terminal.IsAsFound());
}

TEST_F(Gvnupdate, NoTouchesNothing) {
  PseudoTerminal terminal({kProgram}, {.Environment = {"GORVAN=" + dir.Root(), "LC_ALL=C"}});
  // In the C locale the frame is drawn in ASCII, so a plain bar is expected here.
  ASSERT_TRUE(terminal.WaitFor("|    Do you want to update")) << terminal.Text();
  // Tab moves from the first answer to the second, and Enter takes it.
  terminal.Send("\t\r");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_EQ(dir.List().size(), 5u);
}

TEST_F(Gvnupdate, WriteFailureExitsWith254AndARerunConverts) {
  PseudoTerminal terminal([&] {
    // No file may grow past a few hatch entries.
    const rlimit limit{1000, 1000};
    // Going over the limit would otherwise kill the process with this signal. Ignored, it makes
    // the write fail with an error the program can report. The ignored signal and the limit both
    // carry over through execl.
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &limit);
    return execl(kProgram, kProgram, "/FORCE", dir.Root().c_str(), nullptr);
  });
  ASSERT_TRUE(terminal.WaitFor("Do you want"));
  terminal.Send("yo");
  EXPECT_EQ(terminal.WaitForExit(), 254);
  EXPECT_THAT(terminal.Text(),
              HasSubstr("Converting MGICFILE.GVN, please wait\nDisk write error (File too large) in "));
  // The line names the file that was being written, and wraps where the terminal's width ends.
  std::string unwrapped = terminal.Text();
  // Where the line wraps depends on the length of the temporary directory's name, so the line ends
  // are removed before the message is compared whole.
  std::erase(unwrapped, '\n');
  EXPECT_THAT(unwrapped,
              HasSubstr("(File too large) in " + dir.Root() + " while converting mgicfile.gvn, program aborted."));
  EXPECT_TRUE(terminal.IsAsFound());
  EXPECT_EQ(dir.List().size(), 6u);

  // Run again without the limit. The failed attempt must have left enough behind for all three
  // records to be converted.
  ASSERT_EQ(ForceWithPipedKeys(), 0);
  EXPECT_TRUE(dir.Read("mgicfile.gvn") == Repeated(test::OldMagicName().New, 3));
}

}  // namespace
}  // namespace gorvan
