/*
 * Checks drawing, clipping, colour, centring, saved screens, resizing, end of input and the shell
 * on a scripted terminal. Drawing goes through ui.kit in layout coordinates, while TextAt, Row and
 * ColourAt read the real cells, counted from 1. A resize is queued like a key press, so it takes
 * effect when something reads the keyboard, and the Then callback after it sees the new layout.
 */
#include <gtest/gtest.h>

#include "shared/fatal_error.h"
#include "support/scoped_env.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"
#include "ui/frame.h"
#include "ui/lists/list_view.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

using test::ScriptedKit;

TEST(Screen, EscapesTakeNoCellAndColourThePadding) {
  ScriptedKit ui;
  ui.kit.FillScreen('.', 7);
  ui.kit.WriteAt(2, 1, 3, "a" + ColourEscape(30) + "b", 4);
  ui.kit.WriteAt(2, 2, 3, "abcdef", 4);
  ui.kit.WriteAt(2, 3, 3, "ab\x01");
  EXPECT_EQ(ui.TextAt(1, 1, 6), ".ab  .");
  EXPECT_EQ(ui.ColourAt(2, 1), 3);
  EXPECT_EQ(ui.ColourAt(5, 1), 30);
  EXPECT_EQ(ui.TextAt(1, 2, 6), ".abcd.");
  EXPECT_EQ(ui.TextAt(1, 3, 6), ".ab...");
  // Byte 1 starts an escape and the byte after it is the colour, so the second \x01 is a colour.
  // The last one has no colour and still takes no cell.
  EXPECT_EQ(VisibleLength("a\x01\x01z\x01"), 2);
}

TEST(Screen, ClipsOnEverySide) {
  ScriptedKit ui({10, 3});
  // The text starts two columns left of column 1, so a and b are lost and c and d land in columns
  // 1 and 2.
  ui.kit.WriteAt(-1, 1, 7, "abcd");
  ui.kit.WriteAt(9, 1, 7, "efgh", 200);
  ui.kit.WriteColoured(1, 0, 7, "above");
  ui.kit.WriteAt(1, 4, 7, "below");
  DrawShadowFrame(ui.kit, {-5, -5, 300, 300}, 7);
  EXPECT_EQ(ui.Text(), "cd      ef\n\n\n");
}

TEST(Screen, CentresTheLayoutAndNestsItsOffsets) {
  ScriptedKit ui({132, 50});
  {
    const auto outer = ui.kit.SetScreenOffsets(kRealScreen);
    { const auto inner = ui.kit.SetScreenOffsets(kRealRows); }
    ui.kit.WriteAt(1, 1, 7, "real");
  }
  ui.kit.WriteColoured(1, 1, 7, "centred");
  EXPECT_EQ(ui.Row(1), "real");
  // The 80 by 25 layout is centred in 132 by 50, with 26 columns and 12 rows before it, so its
  // first cell is column 27, row 13.
  EXPECT_EQ(ui.TextAt(27, 13, 7), "centred");
  EXPECT_EQ(ui.Cursor(), (ScreenCursor{27, 13}));

  EXPECT_EQ(ScriptedKit({80, 20}).kit.RowOffset(), 0);
}

TEST(Screen, ShadowKeepsCharactersAndSparesTheBottomRows) {
  ScriptedKit ui;
  ui.kit.FillScreen('.', 7);
  DrawShadowFrame(ui.kit, {10, 5, 13, 8}, 31);
  EXPECT_EQ(ui.TextAt(10, 5, 5), "\xDA\xC4\xC4\xBF.");
  EXPECT_EQ(ui.TextAt(10, 6, 5), "\xB3..\xB3.");
  // The shadow lies one row down and two columns to the right: in column 14 it starts at row 6,
  // and in row 9 at column 12.
  for (const auto& [column, row, colour] : {std::tuple{14, 5, 7}, {14, 6, 8}, {11, 9, 7}, {12, 9, 8}, {14, 9, 8}}) {
    EXPECT_EQ(ui.ColourAt(column, row), colour) << column << ',' << row;
  }
  DrawShadowFrame(ui.kit, {10, 20, 13, 23}, 31);
  EXPECT_EQ(ui.ColourAt(12, 24), 7);
}

TEST(Screen, KeyLineFillsTheRealBottomRow) {
  ScriptedKit ui({100, 30});
  // Each tilde switches between the two colours. The last one is never closed, so "odd" and the
  // rest of the row keep colour 14.
  ui.kit.ShowKeyLine("~Ins~ert ~odd", 7, 14);
  EXPECT_EQ(ui.Row(30), "Insert odd");
  EXPECT_EQ(ui.ColourAt(3, 30), 14);
  EXPECT_EQ(ui.ColourAt(4, 30), 7);
  EXPECT_EQ(ui.ColourAt(100, 30), 14);
}

TEST(Screen, StackRestoresShowsAndDrops) {
  ScriptedKit ui({1, 1});
  for (const char* text : {"a", "b", "c"}) {
    ui.kit.WriteAt(1, 1, 7, text);
    ui.kit.PushScreen();
  }
  // Drops the copy of "c" without drawing anything, so "b" is now on top. ShowSavedScreen draws it
  // but keeps it on the stack. The third pop finds the stack empty and leaves "a" standing.
  ui.kit.DropScreen();
  ui.kit.ShowSavedScreen();
  EXPECT_EQ(ui.Row(1), "b");
  for (int pops = 0; pops < 3; ++pops) ui.kit.PopScreen();
  EXPECT_EQ(ui.Row(1), "a");
}

// At a resize the background is drawn for the new size, a box moves to its middle with what was written in it, and the
// last key line goes to the new last row; the screen under the box is the new one when the box closes.
TEST(Screen, AResizeLaysOutEachOpenScreenAgainFromTheBottomUp) {
  ScriptedKit ui;
  const ScreenPart background(ui.kit, [&] { ui.kit.FillScreen('.', 7); });
  WindowBox box(ui.kit, {31, 11, 50, 15}, "Box");
  box.AddItem(2, 2, "Item");
  box.Open();
  ui.kit.WriteAt(33, 14, 7, "typed");
  ui.kit.ShowKeyLine("keys");

  ui.Resize({100, 40}).Then([&] {
    EXPECT_EQ(ui.Row(1), std::string(100, '.'));
    // The offsets are now 10 columns and 7 rows, so the box's corner moves from column 31, row 11
    // to column 41, row 18.
    EXPECT_EQ(ui.TextAt(40, 18, 3), ".\xDA\xC4");
    EXPECT_EQ(ui.TextAt(43, 20, 4), "Item");
    EXPECT_EQ(ui.TextAt(43, 21, 5), "typed");
    EXPECT_EQ(ui.ColourAt(61, 19), kShadowColour);
    EXPECT_EQ(ui.Row(40), "keys");
  });
  ui.Type("{Esc}");
  EXPECT_EQ(box.Run(1), WindowBox::kEscaped);
  box.Close();
  EXPECT_EQ(ui.Row(18), std::string(100, '.'));
}

// A screen that cannot lay itself out is fitted, and so is what is under it, until it closes.
TEST(Screen, AScreenWithoutALayoutIsFittedUntilItCloses) {
  ScriptedKit ui;
  const ScreenPart background(ui.kit, [&] { ui.kit.FillScreen('.', 7); });
  ui.kit.PushScreen();
  ui.kit.WriteAt(1, 1, 7, "odd");
  ui.Resize({100, 40}).Type("x");
  EXPECT_EQ(ui.kit.ReadKey(), TypedKey('x'));
  // The old picture is moved as a whole by 10 columns and 7 rows and has blanks around it, so
  // column 10 is not a dot. The background fills the new width after PopScreen.
  EXPECT_EQ(ui.TextAt(10, 8, 5), " odd.");
  ui.kit.PopScreen();
  EXPECT_EQ(ui.Row(1), std::string(100, '.'));
  EXPECT_EQ(ui.Row(8), std::string(100, '.'));
}

// A list takes the rows that the screen has, and keeps its current entry.
TEST(Screen, AListIsLaidOutForTheNewRowsOnItsEntry) {
  ScriptedKit ui;
  ViewMgrOBJ list(ui.kit, "Select", 20);
  for (int entry = 1; entry <= 30; ++entry) list.AddLine("line " + std::to_string(entry));
  ui.Then([&] { EXPECT_FALSE(ui.Shows("line 1 ")); }).Resize({100, 40}).Then([&] {
    EXPECT_TRUE(ui.Shows("line 1 ")) << ui.Text();
    EXPECT_TRUE(ui.Shows("line 30"));
  });
  ui.Type("{Enter}");
  EXPECT_EQ(list.Run(25), 25);
}

// What is typed at a prompt on the key line stays on the last row, with the cursor after it, and the search goes on.
TEST(Screen, APromptOnTheKeyLineFollowsTheLastRow) {
  ScriptedKit ui;
  ViewMgrOBJ list(ui.kit, "Select", 20);
  for (int entry = 1; entry <= 30; ++entry) list.AddLine("line " + std::to_string(entry));
  const std::string prompt = "Enter string to search for : e 2";
  ui.Type("{F4}e 2");
  for (const ScreenSize size : {ScreenSize{100, 40}, {80, 24}}) {
    // The size is copied because the callback runs after the loop has ended. The prompt fills 32
    // cells, which puts the cursor in column 33.
    ui.Resize(size).Then([&, size] {
      EXPECT_EQ(ui.TextAt(1, size.Rows, 32), prompt) << ui.Text();
      EXPECT_EQ(ui.Cursor().Column, 33);
      EXPECT_EQ(ui.Cursor().Row, size.Rows);
    });
  }
  ui.Type("{Enter}{Enter}");
  EXPECT_EQ(list.Run(1), 2);
}

TEST(Screen, EndOfInputNeverSpins) {
  test::ScriptedTerminal terminal;
  EXPECT_THROW(Screen(terminal).ReadKey(), FatalError);
  Screen lenient(terminal, AtEndOfInput::ReadEsc);
  EXPECT_EQ(lenient.ReadKey(), Key::Esc);
  // Esc is not handed out for ever: a caller that answers Esc by reading again would otherwise
  // never stop.
  EXPECT_THROW(for (;;) lenient.ReadKey(), FatalError);
}

TEST(Screen, ShellIsComspecElseShell) {
  const test::TempDir dir;
  const test::ScopedEnv shell("SHELL", dir.WriteScript("shell", "printf S >>" + dir / "ran"));
  ScriptedKit ui;
  // Does nothing, since ShellAllowed is not yet set. DosShell does not ask for it and runs SHELL,
  // which writes the S. Once COMSPEC is set, it is taken first and adds the C.
  ui.kit.ShellIfAllowed();
  ui.kit.DosShell();
  const test::ScopedEnv comspec("COMSPEC", dir.WriteScript("comspec", "printf C >>" + dir / "ran"));
  ui.kit.ShellAllowed = true;
  ui.kit.ShellIfAllowed();
  EXPECT_EQ(dir.Read("ran"), "SC");
  EXPECT_EQ(ui.TimesLent(), 2);
}

}  // namespace
}  // namespace gorvan
