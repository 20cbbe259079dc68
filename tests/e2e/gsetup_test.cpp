/*
 * Drives the built gsetup program on a pseudo terminal, as an operator would, and its INDEX
 * command through a plain shell. Walk sends keys and waits for text that belongs to the next
 * screen, which keeps a test in step with the program without fixed delays. Layout after a resize
 * is checked by polling the emulated screen until the whole expected picture stands. What was
 * typed is then confirmed from the saved files, read either as raw bytes or through the
 * configuration code.
 */
#include <algorithm>

#include <gmock/gmock.h>

#include "config/databases/route_table.h"
#include "shared/text/concat.h"
#include "support/pseudo_terminal.h"
#include "support/station.h"

namespace gorvan {
namespace {

using test::AnsiScreen;
using test::PseudoTerminal;
using testing::HasSubstr;

// The directory macro and the name are joined as literals, so the macro has to end with a path
// separator.
constexpr const char* kProgram = GORVAN_BIN_DIR "gsetup";

constexpr const char* kEsc = "\033";
// These keys are macros rather than constants so that they can be joined with neighbouring
// literals into one run of keys, as in "y\r2:280/1\r" DOWN "\rAnna\r" F10. Escape is sent on its
// own and can be a constant.
#define DOWN "\033[B"
#define INS "\033[2~"
#define F2 "\033OQ"
#define F10 "\033[21~"

struct Step {
  // May be empty: the step then only waits, as the first one does while the program starts.
  std::string_view Keys;
  // Must not be on the screen before.
  std::string_view Shows;
};

// A failed ASSERT returns from this function only. Callers wrap the call in
// ASSERT_NO_FATAL_FAILURE, or they would go on sending keys to a screen that is not there.
void Walk(PseudoTerminal& terminal, std::initializer_list<Step> steps) {
  for (const Step& step : steps) {
    terminal.Send(step.Keys);
    ASSERT_TRUE(terminal.WaitFor(step.Shows)) << step.Shows << '\n' << terminal.Text();
  }
}

// Starts with an empty directory, so the setup, a node, a route and a template are all created
// through the screens, once in a small terminal and once in a large one.
TEST(Gsetup, ANewOperatorGoesThroughEveryScreen) {
  for (const auto& [columns, rows] : {std::pair{80, 24}, {132, 50}}) {
    const test::TempDir dir;
    PseudoTerminal terminal({kProgram}, {.Columns = columns, .Rows = rows, .Environment = {"GORVAN=" + dir.Root()}});
    ASSERT_NO_FATAL_FAILURE(Walk(terminal, {
                                               {"", "File not found, create a new one?"},
                                               {"\r", "Node manager"},
                                               {"\r", "Would you like to add one?"},
                                               {"y\r2:280/1\r" DOWN "\rAnna\r" F10, "Enter-edit"},
                                               {kEsc, "Esc-quit"},
                                               {DOWN "\r", "Pack Via"},
                                               {INS DOWN "\r\r" F10 INS "2:28*\r", "1  2:*"},
                                               {kEsc, "1  2:280/1 "},
                                               {kEsc, "Esc-quit"},
                                               {DOWN "\r" INS "mine\r" F2 "\rx\177" F10, "MINE               7"},
                                               {kEsc, "Esc-quit"},
                                               {DOWN "\r\r*.bak\r", "  *.BAK"},
                                               {kEsc, "Esc-quit"},
                                               {DOWN "\r", "Requested by"},
                                               {kEsc, "Esc-quit"},
                                               {DOWN "\r", "GORVAN installation"},
                                               {"\r/\r", "Error executing"},
                                               {"\r", "setup program"},
                                           }));
    // The pattern is stored with its length in front: 5, then the five characters of *.BAK,
    // upper-cased from the *.bak that was typed.
    EXPECT_EQ(dir.Read("setup.gvn").substr(14613, 6), "\5*.BAK");
    terminal.Send(kEsc);
    EXPECT_EQ(terminal.WaitForExit(), 0);
    EXPECT_TRUE(terminal.IsAsFound());

    EXPECT_THAT(dir.List(),
                testing::ElementsAre("MINE.apl", "NODEFILE.GVN", "NODEFILE.IDX", "PACKFILE.GVN", "setup.gvn"));
    // The x typed into the editor was taken back by \177, so only the inserted @msgto and its line
    // end remain: 7 bytes, the size shown beside MINE in the template list.
    EXPECT_EQ(dir.Read("MINE.apl"), "@msgto\n");
    // The typed mask 2:28* covers net 281 as well as 280, so a node that was not entered anywhere,
    // 2:281/5, is routed via 2:280/1.
    EXPECT_EQ(FindRouteVia(LoadRouteTable(dir / "PACKFILE.GVN").value(), {2, 281, 5, 0}), test::kUplink);
    test::RecordingLog recorder;
    EXPECT_EQ(Config(dir.Root(), recorder.log).FindNode(test::kUplink).SysOp.View(), "Anna");
  }
}

TEST(Gsetup, AResizedTerminalHasTheScreenLaidOutForItsSize) {
  const test::TempDir dir;
  PseudoTerminal terminal({kProgram}, {.Environment = {"GORVAN=" + dir.Root()}});
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"", "File not found, create a new one?"}, {"\r", "Esc-quit"}}));
  // Kept from the default 80 by 25 screen, both to work out the larger layout and to compare with
  // after the way back.
  const std::string menu = terminal.Text();
  const std::string firstItem = terminal.Screen().Row(10);
  const std::string keyLine = terminal.Screen().Row(25);

  // The banner, its rule and the key line span the wider terminal; the menu stands in its middle.
  terminal.Resize(100, 40);
  // The glyphs take several bytes in UTF-8, so std::string's fill constructor, which repeats a
  // single char, cannot be used.
  const auto repeated = [](std::string_view glyph, int times) {
    std::string text;
    for (; times > 0; --times) text += glyph;
    return text;
  };
  const std::string background = repeated("\u2592", 10);
  // Polled, because the redraw arrives in pieces and a single look could catch it half done.
  EXPECT_TRUE(terminal.WaitUntil([&] {
    // Going from 80 by 25 to 100 by 40 leaves 20 spare columns, 10 on each side, and 15 spare
    // rows, of which 7 go above the menu. The item on row 10 therefore moves to row 17. The
    // banner's rule is two corners and 98 dashes.
    const AnsiScreen& shown = terminal.Screen();
    return shown.Row(1) == Concat("\u250C", repeated("\u2500", 98), "\u2510") &&
           shown.Row(17) == Concat(background, firstItem, background) && shown.Row(39) == repeated("\u2550", 100) &&
           shown.Row(40) == keyLine;
  })) << terminal.Text();
  // Back at the first size the screen must match the first picture exactly, with no remains of the
  // wider one.
  terminal.Resize(80, 25);
  EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Text() == menu; })) << terminal.Text();
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"\r", "Would you like to add one?"}}));
}

// The column of the first cell of the text in a row of the screen, 0 when the row does not hold it.
int ColumnOf(const AnsiScreen& screen, int row, std::string_view text) {
  const std::string shown = screen.Row(row);
  const std::size_t at = shown.find(text);
  if (at == std::string::npos) return 0;
  // Turns a byte offset into a column by counting the bytes that do not continue a UTF-8
  // character. In a row that begins with a three-byte frame glyph, a blank and then Ann, the name
  // starts at byte offset 4 with two characters before it, so the result is 3. This holds as long
  // as each character fills one cell.
  return 1 + static_cast<int>(std::count_if(shown.begin(), shown.begin() + static_cast<std::ptrdiff_t>(at),
                                            [](char byte) { return (byte & 0xC0) != 0x80; }));
}

// The node manager open at a resize, with a field half typed: the banner on the first row, the window in the middle
// and off the key line, and the field and its cursor as they were in it, each time; the edit goes on and is saved.
TEST(Gsetup, TheNodeManagerIsLaidOutAgainAtEachResize) {
  const test::TempDir dir;
  PseudoTerminal terminal({kProgram}, {.Environment = {"GORVAN=" + dir.Root()}});
  // The last step stops after Ann without Enter, so the field is still being edited when the first
  // resize comes.
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"", "File not found, create a new one?"},
                                          {"\r", "Esc-quit"},
                                          {"\r", "Would you like to add one?"},
                                          {"y\r2:280/1\r" DOWN "\rAnn", "Ann"}}));
  const std::string keyLine = terminal.Screen().Row(25);
  ASSERT_FALSE(keyLine.empty());
  // The expected corner follows the centring. At 100 by 40 it moves 10 columns right of its place
  // at 80 columns, from 10 to 20, and 7 rows below its place at 25 rows, from 24 to 31. At 24 rows
  // it moves up to 23, which keeps the key line free.
  struct Shape {
    int Columns;
    int Rows;
    // Where the window's bottom left corner is.
    int Left;
    int Bottom;
  };
  for (const Shape shape : {Shape{80, 24, 10, 23}, {100, 40, 20, 31}, {80, 25, 10, 24}}) {
    terminal.Resize(shape.Columns, shape.Rows);
    EXPECT_TRUE(terminal.WaitUntil([&] {
      const AnsiScreen& shown = terminal.Screen();
      // Searches for the row that holds the field, name and filler included. When no row does, it
      // ends one past the last row, where the cursor cannot be, so the condition stays false and
      // the wait goes on.
      int field = 1;
      while (field <= shape.Rows && ColumnOf(shown, field, "Sysop                 Ann\u2591") == 0) ++field;
      return shown.Row(1).starts_with("\u250C\u2500") && shown.Row(shape.Rows) == keyLine &&
             ColumnOf(shown, shape.Bottom, "\u2514\u2500") == shape.Left && shown.CursorRow() == field &&
             shown.CursorColumn() == ColumnOf(shown, field, "Ann\u2591") + 3 &&
             terminal.Text().find("Node manager") != std::string::npos;
    })) << shape.Columns
        << 'x' << shape.Rows << " cursor " << terminal.Screen().CursorColumn() << ',' << terminal.Screen().CursorRow()
        << '\n'
        << terminal.Text();
  }
  // One more letter completes Ann to Anna, which shows that the half-typed text survived three
  // resizes in the field itself and not just on the screen.
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"a\r" F10, "Enter-edit"}, {kEsc, "Esc-quit"}}));
  terminal.Send(kEsc);
  EXPECT_EQ(terminal.WaitForExit(), 0);
  test::RecordingLog recorder;
  EXPECT_EQ(Config(dir.Root(), recorder.log).FindNode(test::kUplink).SysOp.View(), "Anna");
}

// A screen opened after the terminal was made smaller is laid out for it, and so is each opened after that.
TEST(Gsetup, AScreenOpenedAfterAResizeHasItsKeyLineOnTheLastRow) {
  const test::TempDir dir;
  PseudoTerminal terminal({kProgram}, {.Environment = {"GORVAN=" + dir.Root()}});
  // The screen text ends each row with a newline. The search for the row's start therefore begins
  // before the final one; otherwise it would find that newline and look at nothing.
  const auto lastRowHolds = [&](std::string_view text) {
    return terminal.WaitUntil([&] {
      const std::string shown = terminal.Text();
      const std::size_t start = shown.rfind('\n', shown.size() - 2);
      return shown.find(text, start) != std::string::npos;
    });
  };
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"", "File not found, create a new one?"}, {"\r", "Esc-quit"}}));
  // One row fewer than the program started with, so a layout remembered from the start would put
  // the key line outside the terminal.
  terminal.Resize(80, 24);
  ASSERT_TRUE(lastRowHolds("Esc-quit")) << terminal.Text();
  ASSERT_NO_FATAL_FAILURE(
      Walk(terminal, {{"\r", "Would you like to add one?"}, {"y\r2:280/1\r" DOWN "\rAnna\r" F10, "Enter-edit"}}));
  EXPECT_TRUE(lastRowHolds("Enter-edit")) << terminal.Text();
  terminal.Send(kEsc);
  EXPECT_TRUE(lastRowHolds("Esc-quit")) << terminal.Text();
  terminal.Send("\r");
  EXPECT_TRUE(lastRowHolds("Enter-edit")) << terminal.Text();

  // Resized while the node manager is open, so both the menu beneath it and the next screen opened
  // must move their key line to row 25.
  terminal.Resize(80, 25);
  terminal.Send(kEsc);
  EXPECT_TRUE(lastRowHolds("Esc-quit")) << terminal.Text();
  terminal.Send("\r");
  EXPECT_TRUE(lastRowHolds("Enter-edit")) << terminal.Text();
}

TEST(Gsetup, AnExternalEditorGetsTheTerminalAndAHangUpLeavesNothingBehind) {
  test::Station station;
  station.AddEcho("GAMES", {test::kLink});
  station.dir.Write("templates/A.apl", "old\n");
  // This editor says Type once it owns the terminal, reads one line from it and writes that line
  // to the file named by its first argument. The sleep keeps it running for a second after the
  // write.
  station.setup.ExternalPrograms.EditorProgram =
      station.dir.WriteScript("edit", "echo Type; read -r line; echo \"$line\" >\"$1\"; sleep 1");
  station.Save();

  PseudoTerminal terminal({kProgram}, {.Directory = station.SystemDir()});
  // The typed line is 14 characters and its newline makes 15, the size the list shows in place of
  // the 4 bytes of the old text. The view that follows has @msgsubject replaced by the subject,
  // "Template view".
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"", "Templates"},
                                          {DOWN DOWN "\r\r", "Type"},
                                          {"By @msgsubject\r", "A                 15"},
                                          {"v\r", "By Template view"}}));
  station.Open().OpenFileAreaTable();
  // A hang-up with a view open ends the program with a failure code, and it still has to clear its
  // temporary directory on the way out.
  terminal.HangUp();
  EXPECT_EQ(terminal.WaitForExit(), 254);
  EXPECT_TRUE(station.dir.List("temp").empty());
}

// The terminal is resized while the editor has it: the screens come back laid out for the new size.
TEST(Gsetup, AResizeWhileAnEditorHasTheTerminalLaysTheScreensOutAgain) {
  test::Station station;
  station.dir.Write("templates/A.apl", "old\n");
  station.setup.ExternalPrograms.EditorProgram =
      station.dir.WriteScript("edit", "echo Type; read -r line; echo \"$line\" >\"$1\"; sleep 1");
  station.Save();

  PseudoTerminal terminal({kProgram}, {.Directory = station.SystemDir()});
  ASSERT_NO_FATAL_FAILURE(Walk(terminal, {{"", "Templates"}, {DOWN DOWN "\r\r", "Type"}}));
  // Type on the screen proves that the editor is running and waiting for a line. The resize thus
  // falls in its time, and only the line sent next lets it finish.
  terminal.Resize(100, 40);
  terminal.Send("new\r");
  const auto repeated = [](std::string_view glyph, int times) {
    std::string text;
    for (; times > 0; --times) text += glyph;
    return text;
  };
  EXPECT_TRUE(terminal.WaitUntil([&] {
    const AnsiScreen& shown = terminal.Screen();
    return shown.Row(1) == Concat("\u250C", repeated("\u2500", 98), "\u2510") &&
           shown.Row(39) == repeated("\u2550", 100) && shown.Row(40).starts_with("Enter-Edit") &&
           shown.Row(40).find("\u2191") != std::string::npos;
  })) << terminal.Text();
  EXPECT_EQ(station.dir.Read("templates/A.apl"), "new\n");
  terminal.Send(kEsc);
  terminal.Send(kEsc);
}

TEST(Gsetup, IndexNeedsNoTerminalAndReportsEachFileOfAStationWithASetup) {
  test::Station station;
  station.AddEcho("GAMES", {test::kUplink, test::kLink});
  station.Save();
  // Kept to compare with the rebuilt index, which must come out the same byte for byte.
  const std::string index = station.dir.Read("system/FAREAS.IDX");
  station.dir.Remove("system/FAREAS.IDX");
  const auto run = [&](const char* argument) {
    // The shell runs in the system directory, so ../shown lands in the station's root, where the
    // test reads it. Both output streams go there, and standard input is empty, so no terminal is
    // attached to any of the three.
    return RunAndWait({"/bin/sh", {"-c", R"("$0" "$1" >../shown 2>&1 </dev/null)", kProgram, argument}},
                      {.WorkDirectory = station.SystemDir()});
  };

  EXPECT_EQ(run("Index"), 0);
  // A table that does not exist, such as AREAS.GVN here, is reported but is no failure. The two
  // nodes counted are the links given to the GAMES area.
  EXPECT_EQ(station.dir.Read("system/FAREAS.IDX"), index);
  EXPECT_THAT(station.dir.Read("shown"),
              testing::AllOf(HasSubstr("FAREAS.GVN    indexed, 1 entry\n"), HasSubstr("AREAS.GVN     not present\n"),
                             HasSubstr("NODEFILE.GVN  packed and indexed, 2 entries\n")));

  // Loading the table keeps NODEFILE.GVN in use by the test process until Close, so the rebuild
  // must report that file and fail rather than index it.
  station.Open().LoadNodeTable();
  EXPECT_EQ(run("INDEX"), 254);
  EXPECT_THAT(station.dir.Read("shown"), HasSubstr(Concat("NODEFILE.GVN  NOT indexed: in use by another program: ",
                                                          station.SystemDir(), "NODEFILE.GVN\n")));
  station.Close();

  // A near miss of the command must bring the usage text and a failure code, and not be taken for
  // INDEX.
  EXPECT_EQ(run("INDEXES"), 254);
  EXPECT_THAT(station.dir.Read("shown"), HasSubstr("usage:"));
  station.dir.Write("system/setup.gvn", "damaged");
  EXPECT_EQ(run("INDEX"), 254);
  // Started elsewhere, it would have found nothing to index and said all was well.
  station.dir.Remove("system/setup.gvn");
  station.dir.Remove("system/FAREAS.IDX");
  EXPECT_EQ(run("INDEX"), 254);
  EXPECT_THAT(station.dir.Read("shown"),
              HasSubstr(Concat("File not found : '", station.SystemDir(), "setup.gvn'\nLooked for setup.gvn in the ",
                               "current directory ", station.SystemDir(), ", in the program's directory ")));
  EXPECT_THAT(station.dir.Read("shown"),
              HasSubstr("Start the program in the station's directory, or set GORVAN to that directory.\n"));
  // The index removed before the run is still absent, so nothing was rebuilt without a setup.
  EXPECT_FALSE(station.dir.Exists("system/FAREAS.IDX"));
}

}  // namespace
}  // namespace gorvan
