/*
 * Drives the line and number editors and the field objects with scripted keys on a simulated
 * screen. A test queues its keys, and the checks to be made between them, before it calls the
 * editor, which then works through the script. The outcome is compared as a value, as text on the
 * screen, or both. Where ScriptIsUsedUp is checked the number of keys matters too, as an editor
 * that returned too early would leave some over.
 */
#include "ui/editors/field_editors.h"

#include <cmath>

#include <gtest/gtest.h>

#include "shared/fatal_error.h"
#include "shared/text/strings.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using test::ScriptedKit;

TEST(LineEditor, PictureKeysTextAndLastKey) {
  struct Case {
    std::string Picture;
    std::string_view Before;
    std::string_view Keys;
    std::string_view After;
    Key LastKey = Key::Enter;
  };
  const std::string any(12, 'X');
  // Typing at once replaces the old text, as in the first row, while moving first keeps it:
  // {Left}Q turns ABC into ABQC. In a full XXX field, x inserted before ABC pushes C out, and y
  // finds no room. The first Esc brings the old text back and the second leaves.
  const Case cases[] = {
      {any, "ABC", "Q{Enter}", "Q"},
      {any, "ABC", "{Left}Q{Enter}", "ABQC"},
      {any, "ABC", "{Home}{Ins}xy{Tab}{F5}{Enter}", "xyC"},
      {"888", "100", "x7{Enter}", "7"},
      {"XXX", "ABC", "{Home}x{End}y{Enter}", "xAB"},
      {any, "ABC", "x{Esc}{Esc}", "ABC", Key::Esc},
      {any, "ABC", "{Home}{Del}{Esc}z{Enter}", "z"},
      {any, "ab/cd ef", "{CtrlLeft}{CtrlLeft}{Ctrl-T}{Backspace}{Enter}", "abef"},
      {any, "ab/cd ef", "{Ctrl-K}{Ctrl-F}{Ctrl-D}{Ctrl-G}{Ctrl-L}!{Enter}", "ab/c ef!"},
      {any, "ABC", "{Ctrl-Y}{Backspace}{Right}{Enter}", ""},
      {any, "ABC", "{Up}x{Down}", "ABCx", Key::Down},
      {any, "ABC", "{Ctrl-X}", "ABC", Key::Down},
      {any, "", "\xCA{F2}", "\xCA", Key::F2},
      {"MMMMMMMMMMMM", "", "2:50a20/100.7{Enter}", "2:5020/100.7"},
      {"KLLZZZ", "", "-a b1bcdc{Enter}", "A_BCD"},
      {"UD7N9SFGH", "", "a b-..::((*,1g+gf{Enter}", "Ab.:(*,GF"},
      {"AAAAAAAAAAAA", "", "/Var\\a *?|~1{Enter}", "/Var\\a~1"},
      {"88-88", "", "1234{Enter}", "12-34"},
      {"88-88", "12-3", "{Backspace}{Backspace}9{Home}{Del}7{Enter}", "79-"},
      {"(88)", "(12)", "{Home}{Right}5{Enter}", "(15)"},
  };
  for (const Case& c : cases) {
    ScriptedKit ui;
    ui.Type(c.Keys);
    const auto edited = EditPicture(ui.kit, c.Before, {5, 5, {Key::Enter, Key::Down, Key::F2}},
                                    {static_cast<int>(c.Picture.size()), c.Picture});
    EXPECT_EQ(edited.Value, c.After) << c.Keys;
    EXPECT_EQ(edited.LastKey, c.LastKey) << c.Keys;
    EXPECT_TRUE(ui.ScriptIsUsedUp()) << c.Keys;
  }
}

TEST(LineEditor, ScrollsALongPathInItsField) {
  const std::string path = "/usr/local/var/Spool/Gorvan/FileEchoes/NodeDiff/2024";
  ScriptedKit ui({100, 31});
  const auto expect = [&](const std::string& shown, int cursor) {
    // The text and the column are copied into the check, since it runs later, when the parameters
    // of expect are gone.
    return [&ui, shown, cursor] {
      EXPECT_EQ(ui.Row(8), Replicate(' ', 14) + shown);
      EXPECT_EQ(ui.Cursor(), (ScreenCursor{15 + cursor, 8, CursorShape::HalfBlock}));
    };
  };
  // The path has 52 characters and the field shows 35. With the cursor behind the end, characters
  // 18 to 51, counted from 0, fill 34 cells and one filler cell follows.
  ui.Type(path).Then(expect(path.substr(18) + '\xB0', 34));
  ui.Type("{Home}").Then(expect(path.substr(0, 35), 0));
  // Only 8 more characters fit into the limit of 60, so xx is refused. The field now shows the
  // last 35, from 25 on, with the cursor on its last cell.
  ui.Type("{End}/Week/01xx").Then(expect(path.substr(25) + "/Week/01", 34)).Type("{Enter}");
  EXPECT_EQ(EditPicture(ui.kit, "", {5, 5}, {60, Replicate('A', 60), 35}).Value, path + "/Week/01");
  EXPECT_EQ(ui.Cursor().Shape, CursorShape::Hidden);
  EXPECT_EQ(ui.ColourAt(15, 8), 31);
}

TEST(LineEditor, CanKeepItsStartingCharacterOnTheBottomRow) {
  ScriptedKit ui({80, 40});
  ui.Type("b{CtrlEnter}");
  // The false keeps the old text when the first key is a character: b is added to a instead of
  // replacing it.
  EditPicture(ui.kit, "a", {1, 40, {Key::CtrlEnter}, false}, {10});
  EXPECT_EQ(ui.Row(40), "ab");
}

TEST(LineEditor, RefusesACallersMistake) {
  ScriptedKit ui;
  ui.Type("{Enter}{Enter}");
  EXPECT_THROW(EditPicture(ui.kit, "", {}, {3, "XX"}), FatalError);
  EXPECT_THROW(EditNumber(ui.kit, 0, {}, {0, 2, 0, 1}), FatalError);
}

TEST(NumberEditor, StaysInRange) {
  struct Case {
    double Before;
    NumberFormat Format;
    std::string_view Keys;
    std::string_view Shown;
  };
  // The number of Enters tells whether a value was taken at once. The first Enter brings 250 down
  // to 100 and the second accepts it; 1.2.3 is no number, so the old 5 comes back. An emptied
  // field counts as 0, which a minimum of 1 does not let through.
  const Case cases[] = {
      {5, {3, 0, 0, 100}, "250{Enter}{Enter}", "100"},    {5, {3, 0, 1, 100}, "{Ctrl-Y}{Enter}-7{Enter}", "7"},
      {5, {3, 2, -9, 100}, "-3.{Enter}", "-3.00"},        {5, {3, 2, 0, 100}, "{Ctrl-Y}{Enter}", "0.00"},
      {5, {3, 2, 0, 100}, "1.2.3{Enter}{Enter}", "5.00"}, {-500, {2, 0, -500, 99}, "{Enter}", "-500"},
      {1e300, {3, 0, 0, 100}, "{Enter}", "100"},          {std::nan(""), {3, 0, 0, 100}, "{Enter}{Enter}", "100"},
  };
  for (const Case& c : cases) {
    ScriptedKit ui;
    ui.Type(c.Keys);
    EXPECT_EQ(EditNumber(ui.kit, c.Before, {}, c.Format).Value, std::stod(std::string(c.Shown))) << c.Keys;
    EXPECT_EQ(ui.Row(1), c.Shown);
    EXPECT_TRUE(ui.ScriptIsUsedUp()) << c.Keys;
  }
}

TEST(FieldEditors, NumbersAreTakenKeptOrDisabled) {
  ScriptedKit ui;
  ItOBJ count(ui.kit, 12, 1, 1, -500, 99);
  RelOBJ credit(ui.kit, 1, 1, 2, -9999, 9999);
  EXPECT_EQ(count.Width, 4);
  // One script serves three edits: 34 is taken, the 5 is given up with two Escs, and -9999.00 goes
  // to credit. Nothing is left for the disabled field, which has to return without a key.
  ui.Type("34{Enter}5{Esc}{Esc}-9999.00{Enter}");
  count.Edit();
  count.Edit();
  credit.Edit();
  count.Disabled = true;
  count.Edit();
  count.Show();
  EXPECT_EQ(count.GetValue(), 34);
  EXPECT_EQ(credit.GetValue(), -9999);
  EXPECT_EQ(ui.Row(1) + ui.Row(2), "n/a-9999.00");
}

TEST(FieldEditors, AddressesAreParsedWithoutDefaults) {
  struct Case {
    std::string Typed;
    netaddress Value;
    bool Invalid = false;
  };
  const Case cases[] = {{"2:5020/100.7", {2, 5020, 100, 7}}, {"100", {0, 0, 100, 0}}, {"5020/100", {0, 5020, 100, 0}},
                        {"2:100", {2, 0, 100, 0}},           {".5", {0, 0, 0, 5}},    {"{Ctrl-Y}", {}},
                        {":1/2", {0, 1, 2, 0}, true},        {"70000:1/2", {}, true}, {"2:70000/1", {}, true}};
  for (const Case& c : cases) {
    ScriptedKit ui;
    AOBJ field(ui.kit, {1, 1, 1, 1}, 1, 1);
    // The second Enter closes the message box of a bad address. A good one leaves it over, so the
    // script is not checked for being used up.
    ui.Type(c.Typed + "{Enter}{Enter}");
    field.Edit();
    EXPECT_EQ(field.GetValue(), c.Value) << c.Typed;
    EXPECT_EQ(ui.Showed("Invalid address"), c.Invalid) << c.Typed;
  }
}

TEST(FieldEditors, PathIsNormalisedAndOfferedForCreation) {
  const test::TempDir dir("/tmp");
  dir.Write("file", "");
  const auto edit = [&](const std::string& keys, std::string_view box) {
    ScriptedKit ui;
    POBJ field(ui.kit, dir.Root(), 1, 1);
    ui.Type("{End}" + keys);
    field.Edit();
    EXPECT_TRUE(ui.ScriptIsUsedUp() && ui.Showed(box)) << keys;
    return field.GetValue();
  };
  // The four edits depend on their order. The first makes New/Sub, its box passing over Esc and
  // waiting for y, so the second finds New and asks nothing.
  EXPECT_EQ(edit("New\\Sub\\{Enter}{Esc}y", "Create directory?"), dir / "New/Sub/");
  EXPECT_EQ(edit("New{Enter}", ""), dir / "New/");
  EXPECT_EQ(edit("not{Enter}n", "Create directory?"), dir / "not/");
  EXPECT_EQ(edit("file/x{Enter}yo", "Error creating directory"), dir / "file/x/");
  EXPECT_EQ(dir.List(), (std::vector<std::string>{"New", "file"}));
  EXPECT_TRUE(dir.Exists("New/Sub"));
}

TEST(FieldEditors, SetIsSortedAndMissingFileWarned) {
  ScriptedKit ui;
  StrOBJ field(ui.kit, "", 1, 1, 10);
  field.SetMode = field.MustExist = true;
  ui.Type("CAAB{Enter}o");
  field.Edit();
  EXPECT_EQ(field.GetValue(), "ABC");
  EXPECT_TRUE(ui.Showed("Unable to find file!"));
}

TEST(FieldEditors, ChoiceIsPickedInAWindow) {
  ScriptedKit ui;
  IcOBJ field(ui.kit, 7, 1, 1);
  for (const char* choice : {"Normal", "Hold", "Crash mail"}) field.AddChoice(choice);
  field.Show();
  EXPECT_EQ(field.GetValue(), 1);
  ui.Type("{Down}{Enter}{Down}{Esc}");
  field.Edit();
  field.Edit();
  EXPECT_TRUE(ui.Showed(" Select "));
  EXPECT_EQ(Trimmed(RemoveChar(ui.Text(), '\n')), "Hold");
}

TEST(FieldEditors, AnnouncedFieldOpensOnlyWithSpace) {
  ScriptedKit ui;
  BolOBJ field(ui.kit, false, 1, 1);
  field.Toggle();
  EXPECT_EQ(ui.Row(1), "Yes");

  ui.kit.AnnounceFields = true;
  ui.SetTypedAhead(1);
  // The first Space counts as typed ahead and is dropped. Then x is ignored, Down and Enter each
  // leave the field as it was, and the last Space turns it to No.
  ui.Type("{Space}x{Down}{Enter}{Space}");
  field.Toggle();
  field.Toggle();
  EXPECT_TRUE(field.GetValue());
  field.Toggle();
  EXPECT_EQ(ui.Row(1), "No");

  StrOBJ text(ui.kit, "old", 1, 2, 5);
  ui.Type("a{F9}b{F10}");
  text.Edit();
  EXPECT_EQ(text.GetValue(), "old");
  text.Edit();
  EXPECT_EQ(text.GetValue(), "b");
}

}  // namespace
}  // namespace gorvan
