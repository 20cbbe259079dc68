/*
 * Plays scripted key presses into message boxes and window boxes, then checks the answers
 * returned, the characters and colours drawn, and the screen left behind. Keys are queued with
 * Type before the box runs, and a callback queued with Then between them looks at the screen while
 * the box is still open.
 */
#include "ui/message_box.h"

#include <gtest/gtest.h>

#include "support/scripted_terminal.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

using test::ScriptedKit;

TEST(MessageBox, AnswersByLetterOrButton) {
  // The focus starts on Yes, and the answer is the capital that begins the chosen button. Left
  // from Yes wraps round to Ok, and three Tabs come back to Yes. Letters that begin no button,
  // such as x, K and M, answer nothing, while End answers with the last button without an Enter.
  const std::pair<std::string_view, char> cases[] = {
      {"n", 'N'},
      {"x {Enter}", 'Y'},
      {"{Right}{Enter}", 'N'},
      {"{Left}{Enter}", 'O'},
      {"{Tab}{Tab}{Tab}{Enter}", 'Y'},
      {"{Tab}{ShiftTab}KM{Enter}", 'Y'},
      {"{Esc}", kEscAnswer},
      {"{End}", 'O'},
  };
  for (const auto& [keys, answer] : cases) {
    ScriptedKit ui;
    ui.Type(keys);
    EXPECT_EQ(MSGboxOBJ(ui.kit).AddLine("Well?").AddButton("Yes").AddButton("No").AddButton("Ok").Run(), answer)
        << keys;
  }
}

TEST(MessageBox, IsLaidOutAroundItsText) {
  ScriptedKit ui;
  ui.kit.ScreenReaderMode = true;
  ui.Then([&] {
      EXPECT_EQ(ui.TextAt(15, 9, 1) + ui.TextAt(65, 15, 1), "\xDA\xD9");
      EXPECT_EQ(ui.TextAt(19, 11, 2), " x");
      EXPECT_EQ(ui.TextAt(38, 13, 7), "  Ok  \xDC");
      EXPECT_EQ(ui.ColourAt(38, 13), 79);
      EXPECT_EQ(ui.Cursor(), (ScreenCursor{38, 13}));
    }).Type("o");
  ShowMessageBox(ui.kit, std::string(40, 'x'));
}

TEST(MessageBox, KeepsALongPathWholeAndItsFrameOnTheScreen) {
  ScriptedKit ui;
  const std::string path = "/a/b/" + std::string(200, 'c');
  ui.Type("o");
  ShowMessageBox(ui.kit, "/" + path);
  // The slash put in front is not drawn and the path's own slashes stay. Frame, four blanks, 70
  // characters, four blanks and frame make exactly the 80 columns.
  EXPECT_TRUE(ui.Showed("\n\xB3    " + path.substr(0, 70) + "    \xB3\n"));
}

TEST(MessageBox, LeavesScreenAndOffsetsAsTheyWere) {
  ScriptedKit ui({132, 60});
  const auto offsets = ui.kit.SetScreenOffsets(kRealScreen);
  ui.kit.FillScreen('.', 0x17);
  const ScreenImage before = ui.Image();
  ui.Then([&] { EXPECT_EQ(ui.TextAt(62, 27, 8), "WARNING!"); }).Type("{Enter}");
  WarningBox(ui.kit, "one/two");
  EXPECT_TRUE(ui.Image() == before);
  EXPECT_EQ(ui.kit.RowOffset() + ui.kit.ColumnOffset(), 0);
}

// Items 1, 2 and 3 in the left column; 4 and 5 in the right one.
struct Form : ScriptedKit {
  Form() {
    for (int row : {2, 3, 4}) window.AddItem(2, row, "left", "help " + std::to_string(row), row);
    for (int row : {2, 3}) window.AddItem(12, row, "right");
    window.Open();
  }
  // The kit is a base of Form, so it is built before this window and outlives it. Item places
  // count from the frame's corner: column 2, row 2 is screen column 33, row 13.
  WindowBox window{kit, {31, 11, 53, 19}, "Ten letter"};
};

TEST(WindowBox, MovesAndEnds) {
  struct Case {
    int Start;
    std::string_view Keys;
    int Result;
  };
  const Case cases[] = {
      {0, "{Enter}", 5},
      {9, "{Enter}", 1},
      {1, "{Up}{Enter}", 5},
      {5, "{Tab}{Enter}", 1},
      {2, "{Right}{Right}{Enter}", 5},
      {3, "{Right}{Down}{Left}=", 1},
      {2, "{End}{ShiftTab}{F3}", 4},
      {4, "{PgUp}CDx{Enter}", 1},
      {2, "{Esc}", WindowBox::kEscaped},
      {2, "{F9}", WindowBox::kEndedByF9},
      {2, "{F10}", WindowBox::kEndedByF10},
  };
  for (const Case& c : cases) {
    Form form;
    form.window.FKeysOn = true;
    form.Type(c.Keys);
    EXPECT_EQ(form.window.Run(c.Start), c.Result) << c.Keys;
  }
}

TEST(WindowBox, DrawsTitleHeaderHighlightAndHelpLine) {
  Form form;
  form.window.Header = "10/10";
  form.window.DrawHeader();
  // The shorter header must wipe out the longer one: " 10/10 " took seven cells and " 9/9 " takes
  // five, so two cells go back to the frame line.
  form.window.Header = "9/9";
  form.window.DrawHeader();
  EXPECT_EQ(form.TextAt(31, 11, 23), "\xDA 9/9 \xC4\xC4\xC4\xC4 Ten letter \xBF");

  form.window.Items[1].Prefix = "*";
  form.Type("{F10}{Down}")
      .Then([&] {
        EXPECT_EQ(form.ColourAt(33, 13), 30);
        EXPECT_EQ(form.ColourAt(33, 14), 30);
        EXPECT_EQ(form.ColourAt(34, 14), 15);
        EXPECT_EQ(form.Row(25), "help 3");
      })
      .Type("{Enter}");
  EXPECT_EQ(form.window.Run(1), 2);
  EXPECT_EQ(form.ColourAt(34, 14), 30);
  form.window.Close();
  EXPECT_TRUE(form.Image() == ScreenImage({}));
}

TEST(WindowBox, CallsHelpAndTheFirstFittingHotKey) {
  Form form;
  std::string calls;
  form.kit.HelpHook = [&](int topic) { calls += std::to_string(topic); };
  form.window.SetHelpTopic(9);
  const auto noting = [&](char mark) {
    // A question mark is noted if the window's title is still visible while a hot key's handler
    // runs, so the expected "39a" also proves that the window is hidden for that time.
    return [&, mark](int, int, Colour) { calls += form.Shows("Ten letter") ? '?' : mark; };
  };
  form.window.AddKey({.Trigger = Key::F7, .Handler = noting('v'), .InRecordView = true});
  form.window.AddKey({Key::F7, noting('a')});
  form.window.AddKey({Key::F7, noting('b')});

  // With hot keys off, the first F7 does nothing. F1 then calls topic 3 for item 2, and topic 9,
  // the window's own, for item 5, which has none.
  form.Type("{F7}{F1}{Right}{F1}{Enter}A{F7}{Enter}");
  form.window.Run(2);
  EXPECT_FALSE(form.window.HotKeyUsed);
  form.window.HotKeysOn = true;
  form.window.Run(1);
  EXPECT_TRUE(form.window.HotKeyUsed);
  EXPECT_EQ(calls, "39a");
}

}  // namespace
}  // namespace gorvan
