/*
 * Runs list windows with scripted keys and checks which line is chosen, what the screen shows and
 * what becomes of the lines. Run works through the keys and checks queued before it, so a check on
 * the open window has to be queued as well; after Run the result, the lines and the restored
 * screen remain to be looked at. ChangingList adds keys that insert, delete, open a box, quit or
 * choose.
 */
#include "ui/lists/list_view.h"

#include <gmock/gmock.h>

#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/scripted_terminal.h"
#include "ui/lists/multi_select_view.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

using test::ScriptedKit;

void Fill(ViewMgrOBJ& list, int count) {
  for (int n = 1; n <= count; ++n) list.AddLine(Concat("  line ", n, ';'));
}

class ChangingList : public ViewMgrOBJ {
 public:
  explicit ChangingList(DialogKit& kit) : ViewMgrOBJ(kit, "Lines", 20) {
    HandledKeys = {TypedKey('M'), TypedKey('Q'), Key::Space};
  }

  int enters = 0;

 private:
  // True even with no lines, so that an empty list opens for Ins instead of showing the box for no
  // entries.
  bool HasEntries() const override { return true; }

  // Enter, Ins and Del are acted on here and then still reach the base class, while Q and Space
  // end the call with their own action.
  ListAction HandleKey(Key key) override {
    if (key == Key::Enter) ++enters;
    if (key == Key::Ins) InsertLine("  fresh");
    if (key == Key::Del) DeleteLine();
    if (key == TypedKey('M')) OkBox(Kit(), "A message that is wider than the list");
    if (key == TypedKey('Q')) return ListAction::Quit;
    return key == Key::Space ? ListAction::Choose : ViewMgrOBJ::HandleKey(key);
  }
};

TEST(ListView, KeysMoveTheCursorThroughPagesOfTwenty) {
  const struct {
    int Start;
    std::string_view Keys;
    int Chosen;
    int Top;
  } cases[] = {
      {0, "{Up}", 1, 1},
      {999, "{Down}", 500, 481},
      {20, "{Down}", 21, 2},
      {100, "{Left}", 99, 99},
      {100, "{End}", 119, 100},
      {490, "{Home}", 481, 481},
      {5, "{PgDn}", 25, 21},
      {465, "{PgDn}", 481, 481},
      {465, "{PgDn}{PgDn}", 500, 481},
      {25, "{Down}{PgUp}", 6, 5},
      {25, "{Down}{PgUp}{PgUp}", 2, 1},
      {100, "{Down}{CtrlPgUp}", 2, 1},
      {100, "{Down}{CtrlPgUp}{CtrlPgUp}", 1, 1},
      {100, "{CtrlPgDn}", 481, 481},
      {100, "{CtrlPgDn}{CtrlPgDn}", 500, 481},
      {1, "Ne 30{Enter}", 30, 11},
      {400, "e 30;{Enter}", 30, 30},
      {30, "{F4}LINE 30{CtrlEnter}", 300, 281},
      {30, "ine 30{CtrlEnter}", 30, 30},
  };
  for (const auto& each : cases) {
    ScriptedKit ui;
    ViewMgrOBJ list(ui.kit, "Lines", 20);
    Fill(list, 500);
    ui.Type(each.Keys).Then(
        [&] { EXPECT_THAT(ui.Row(4), testing::HasSubstr(Concat("line ", each.Top, ';'))) << each.Keys; });
    ui.Type("{Enter}");
    EXPECT_EQ(list.Run(each.Start), each.Chosen) << each.Keys;
  }
}

TEST(ListView, PagesSearchesAndChangesFiveHundredLinesOnAnyScreen) {
  for (const ScreenSize size : {ScreenSize{80, 24}, ScreenSize{80, 25}, ScreenSize{132, 60}}) {
    SCOPED_TRACE(size.Rows);
    ScriptedKit ui(size);
    ui.kit.FillScreen('.', 0x17);
    const ScreenImage background = ui.Image();
    ChangingList list(ui.kit);
    list.ColumnHeader = "     #  Text";
    Fill(list, 500);
    // Lines run from row 4 to the third row from the bottom, so a screen of 24 rows shows 19.
    const int rows = size.Rows - 5;
    const int left = (size.Columns - 30) / 2 + 1;
    std::optional<ScreenImage> beforeBox;

    ui.Then([&] {
      EXPECT_EQ(ui.TextAt(left, 2, 13), "\xB3     #  Text");
      EXPECT_EQ(ui.TextAt(left, 4, 16), "\xB3     1  line 1;");
      EXPECT_EQ(ui.ColourAt(left + 1, 4), ui.kit.Colours().CurrentLineColour);
      EXPECT_EQ(ui.TextAt(left + 28, size.Rows - 1, 3), "\xC4\x19\xD9");
      EXPECT_EQ(ui.Row(size.Rows), "F4-find \x18\x19");
    });
    ui.Type("{PgDn}").Then([&] {
      EXPECT_THAT(ui.Row(size.Rows - 2), testing::HasSubstr(Concat("line ", 2 * rows, ';')));
      EXPECT_EQ(ui.TextAt(left + 28, size.Rows - 1, 2), "\x18\x19");
      beforeBox = ui.Image();
    });
    ui.Type("m{Enter}").Then([&] { EXPECT_TRUE(ui.Image() == *beforeBox); });
    ui.Type("e 7;{Enter}{Ins}{Ins}{Up}{Up}{Del}{CtrlPgDn}{CtrlPgDn}{Del}");
    ui.Then([&] { EXPECT_THAT(ui.Row(size.Rows - 2), testing::HasSubstr("500  line 499;")); }).Type("{Enter}");

    EXPECT_EQ(list.Run(1), 500);
    EXPECT_EQ(list.Line(6) + list.Line(7) + list.Line(8) + list.Line(9), "  line 6;  fresh  fresh  line 8;");
    EXPECT_TRUE(ui.Showed("Enter string to search for : e 7;"));
    EXPECT_TRUE(ui.Image() == background);
  }
}

TEST(ListView, EndsAsItsScreenSays) {
  const struct {
    std::string_view Keys;
    bool EscReturnsZero;
    int Result;
  } cases[] = {{"{Down}{Esc}", false, 2}, {"{Down}{F9}", true, 0}, {"{Down}{F10}", false, 2},
               {"{Down}q", true, 0},      {"{Down} ", true, 3},    {"{Enter}", true, 2}};
  for (const auto& each : cases) {
    ScriptedKit ui;
    ChangingList list(ui.kit);
    list.EscReturnsZero = each.EscReturnsZero;
    Fill(list, 5);
    ui.Type(each.Keys);
    EXPECT_EQ(list.Run(2), each.Result) << each.Keys;
    EXPECT_EQ(list.enters, each.Keys == "{Enter}" ? 1 : 0);
  }
}

TEST(ListView, AnEmptyListOpensOnlyWhereItCanGrow) {
  ScriptedKit ui;
  ui.Type("{Enter}");
  EXPECT_EQ(ViewMgrOBJ(ui.kit, "None", 20).Run(3), 3);
  EXPECT_TRUE(ui.Showed("There are no entries to display"));

  ChangingList list(ui.kit);
  list.MaxEntries = 2;
  std::optional<ScreenImage> empty;
  // The second Enter only ends the search that x began, so enters stays at 1. The third Ins is
  // over MaxEntries and adds nothing.
  ui.Then([&] { empty = ui.Image(); }).Type("{Enter}{PgDn}{End}{Del}x{Enter}{Ins}{Ins}{Ins}");
  ui.Then([&] { EXPECT_TRUE(ui.Shows("2  fresh") && !ui.Shows("3  fresh")); });
  ui.Type("{Del}{Del}").Then([&] { EXPECT_TRUE(ui.Image() == *empty); }).Type("{Esc}");
  list.Run(1);
  EXPECT_EQ(list.enters, 1);
}

TEST(ListView, AWideListStartsInTheFirstColumnAndScrollOnlyMovesThePage) {
  ScriptedKit ui;
  ViewMgrOBJ list(ui.kit, "Wide", 20);
  list.ScrollOnly = true;
  list.AddLine(Replicate('x', 200));
  Fill(list, 29);
  ui.Type("{Down}{Down}a").Then([&] {
    EXPECT_EQ(ui.TextAt(1, 4, 16), "\xB3     3  line 2;");
    EXPECT_EQ(ui.ColourAt(2, 4), ui.kit.Colours().FieldValueColour);
  });
  ui.Type("{Esc}");
  list.Run(1);
  EXPECT_EQ(list.Line(1).size(), 80U);
}

TEST(MultiSelectView, SpaceMarksInTheDirectionOfTravelAndF2MarksAll) {
  // Space turns the mark of a line over and steps on the way the cursor last moved: after
  // {End}{Up} it marks 4 and then 3. On the last line it cannot step on, so three Spaces mark,
  // unmark and mark again.
  const struct {
    std::string_view Keys;
    std::string_view Marked;
  } cases[] = {{"  ", "11000"},    {"{End}{Up}  ", "00110"}, {"{End}   ", "00001"},
               {" {F2}", "11111"}, {"{F2}<", "00000"},       {"     {F2}", "11111"}};
  for (const auto& each : cases) {
    ScriptedKit ui;
    ManagerViewMgrObj list(ui.kit, "View", 20);
    list.MultiSelect = true;
    Fill(list, 5);
    ui.Type(each.Keys).Then([&] { EXPECT_EQ(ui.Shows("\xFB    1  line 1;"), each.Marked.front() == '1'); });
    ui.Type("{Enter}");
    list.Run(1);
    for (int n = 0; n < 5; ++n) EXPECT_EQ(list.Selection[n], each.Marked[n] == '1') << each.Keys << n;
  }
}

}  // namespace
}  // namespace gorvan
