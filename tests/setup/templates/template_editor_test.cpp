/*
 * Runs the template editor on a scripted 80x24 terminal and judges it by the file it leaves
 * behind. After writes a template, queues the keys, lets EditFile run until those keys leave the
 * editor and hands back the file's bytes. Looks at the screen have to be queued as well, with Then
 * or Expect, because by the time After returns the editor is gone. The fixture's TearDown checks
 * that the script is used up, so a prompt that no longer appears, or takes fewer keys, fails the
 * test too.
 */
#include "setup/templates/template_editor.h"

#include "setup/screen_fixture.h"
#include "setup/templates/template_keywords.h"
#include "support/faults.h"

namespace gorvan {
namespace {

struct TemplateEditor : test::ScreenFixture {
  // The keys join the end of the script, after whatever the test has queued before the call. They
  // must end by leaving the editor.
  std::string After(std::string_view text, std::string_view keys, EditorChoice choice = EditorChoice::Configured) {
    const std::string file = station.dir.Write(name, text);
    EditFile(Typing(keys), file, choice);
    return station.dir.Read(name);
  }

  std::string name = "templates/T.apl";
};

// The | in many rows is an ordinary typed character that shows in the saved text where the cursor
// stood. "long line\nab" with End, Down and | gives ab, seven blanks and |, as the cursor keeps
// column 10 beyond the end of the shorter line.
TEST_F(TemplateEditor, KeysChangeTheText) {
  // Brings rows close to the longest line, 255 characters. A line of 500 is cut to 255 on loading.
  // 254 characters plus "de" would make 256, so the last word moves to a new line. Joining 250 and
  // 6 would also make 256, so neither Del nor Backspace does it and the text is saved unchanged.
  const std::string x250(250, 'x');
  const struct {
    std::string Before;
    std::string Keys;
    std::string After;
  } cases[] = {
      {"", "a{Enter}b", "a\nb\n"},
      {"\x82\x01\r\nkept  \r\n" + x250 + x250, "{Down}{Down}", "\x82\x01\nkept  \n" + x250 + "xxxxx\n"},
      {"a", "{Tab}{Tab}", std::string(15, ' ') + "a\n"},
      {"abc def", "{CtrlRight}{Enter}|", "abc \n|def\n"},
      {"abc\ndef", "{Backspace}{Down}{Backspace}|", "abc|def\n"},
      {"abc\nxyz", "{End}{Right}{Right}{Del}|", "abc  |xyz\n"},
      {"abc d", "{Del}{End}{Backspace}", "bc\n"},
      {"abcd", "{Ins}xy{End}z{Ins}{Home}-", "-xycdz\n"},
      {"long line\nab", "{End}{Down}|", "long line\nab       |\n"},
      {"a\nb", "{Ctrl-Y}{Ctrl-Y}", "\n"},
      {"a\nb", "{Down}{End}{Ctrl-N}|", "a\n|\nb\n"},
      {"a.b  c--d\n  e", "{Ctrl-T}{Right}{Ctrl-T}{End}{Ctrl-T}", "cde\n"},
      {"a\nb, cd", "{Down}{End}{AltBackspace}{AltBackspace}{AltBackspace}|", "a|\n"},
      {"a b\n -c", "{End}{CtrlRight}|{Home}{CtrlLeft}{CtrlLeft}|", "a |b\n -|c\n"},
      {x250 + " abc", "{End}de", x250 + " \nabcde\n"},
      {x250 + "xxxxx", "y{End}z", x250 + "xxxxx\nz\n"},
      {x250 + "\nabcdef", "{End}{Del}{Enter}{Down}{Home}{Backspace}{Enter}", x250 + "\nabcdef\n"},
      {"", "{F2}@just{Enter}{Enter}{F2}{Enter}|{F2}{Esc}", "@just(@msgto|)\n"},
      {"", "{AltD}{F1}{F10}{AltD}{AltD}{AltD}{AltD}{F5}{F1}{AltD}", "\xDA\xB4 \xC5\n"},
      {"a\nb", "{F3}" + station.dir.Write("more", "1\n2\n") + "{Enter}|{F3}/none{Enter}{Enter}", "a\n1\n|2\nb\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(After(c.Before, c.Keys + "{F10}"), c.After) << c.Keys;
  EXPECT_TRUE(ui.Showed("Unable to open file"));
  EXPECT_TRUE(ui.Showed("Function key: 1-\xC5 2-\xCE 3-\xD8 4-\xD7\n"));
}

TEST_F(TemplateEditor, TheWindowFollowsTheCursor) {
  std::string text = std::string(100, '.') + "end\n";
  for (int line = 2; line <= 50; ++line) text += Concat("line ", line, '\n');
  const struct {
    std::string_view Keys;
    std::string_view Status;
    std::string_view FirstRow;
    int Column;
    int Row;
  } steps[] = {
      {"{End}", " L 1     C 104 ", "......", 74, 3},
      {"{Home}{Down}{PgDn}", " L 21    C 1 ", "line 20", 3, 4},
      {"{CtrlEnd}{Down}", " L 39 ", "line 21", 3, 21},
      {"{CtrlHome}{PgUp}", " L 2 ", "line 2 ", 3, 3},
      {"{PgUp}", " L 1 ", "......", 3, 3},
      {"{CtrlPgDn}", " L 50 ", "line 32", 3, 21},
      {"{CtrlPgUp}{Down}{Backspace}", " L 1     C 104 ", "......", 41, 3},
  };
  for (const auto& step : steps) {
    // The look runs later, inside After, so it holds its own copy of the step.
    ui.Type(step.Keys).Then([this, step] {
      EXPECT_EQ(ui.TextAt(3, 2, step.Status.size()), step.Status) << step.Keys;
      EXPECT_EQ(ui.TextAt(3, 3, step.FirstRow.size()), step.FirstRow) << step.Keys;
      EXPECT_EQ(ui.Cursor(), (ScreenCursor{step.Column, step.Row, CursorShape::Block})) << step.Keys;
    });
  }
  EXPECT_EQ(After(text, "{F9}"), text);
}

// At a resize the window takes the rows there are, above the key line on the last row, and the cursor keeps its line.
TEST_F(TemplateEditor, IsLaidOutAgainForTheNewSize) {
  std::string text;
  for (int line = 1; line <= 50; ++line) text += Concat("line ", line, '\n');
  ui.Type("{CtrlPgDn}");
  for (const ScreenSize size : {ScreenSize{100, 40}, {80, 25}}) {
    // The window stays 80 columns wide and is centred: at 100 columns it starts 10 further right,
    // at 80 it is back at the edge.
    const int left = (size.Columns - 80) / 2;
    ui.Resize(size).Then([this, size, left] {
      EXPECT_EQ(ui.TextAt(left + 3, 2, 6), " L 50 ") << ui.Text();
      EXPECT_EQ(ui.TextAt(left + 3, 3, 7), "line 32");
      EXPECT_EQ(ui.TextAt(left + 2, size.Rows - 2, 1), "\xC0");
      EXPECT_TRUE(ui.Row(size.Rows).starts_with("Alt-D-Toggle draw mode")) << ui.Row(size.Rows);
      EXPECT_EQ(ui.Cursor(), (ScreenCursor{left + 3, 21, CursorShape::Block}));
    });
  }
  EXPECT_EQ(After(text, "{F9}"), text);
}

// The carriage return tells whether the file was written, since a save drops it. Esc on unchanged
// text leaves it alone, while Ctrl-Z writes even without a change. In the last row a and a second
// Esc both lead back from the question to the text.
TEST_F(TemplateEditor, WritesOnlyWhenTold) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"{Down}{Esc}", "a \r\n"},
      {"b{Ctrl-X}", "a \r\n"},
      {"b{Esc}n", "a \r\n"},
      {"{Ctrl-Z}", "a \n"},
      {"b{Esc}a{Esc}{Esc}c{Esc}y", "bca\n"},
  };
  for (const auto& [keys, text] : cases) EXPECT_EQ(After("a \r\n", keys), text) << keys;
}

TEST_F(TemplateEditor, LosesNeitherTheFileNorTheTextToAFailure) {
  // Opened before the fault is set, so that the failing write is the editor's and not one made
  // while the station is set up.
  Session();
  {
    const test::Faults full({.On = test::Call::Write});
    ui.Type("new {F10}");
    // After the failed save the old file must still be whole, and the typed text still in the
    // editor: the next F10 saves it, as the fault strikes once.
    Expect("Unable to save changes").Then([&] { EXPECT_EQ(station.dir.Read(name), "old\n"); });
    EXPECT_EQ(After("old\n", "{Enter}{F10}"), "new old\n");
  }
  const test::Faults unreadable({.On = test::Call::OpenForReading, .PathHolds = name, .Error = EACCES});
  EXPECT_EQ(After("old\n", "{Enter}"), "old\n");
  EXPECT_TRUE(ui.Showed("Unable to open file"));
}

TEST_F(TemplateEditor, AnExternalEditorGetsTheNameAsOneArgument) {
  // The blank, the semicolon and $(exit) would each break up an unquoted command line. The command
  // redirects its output to the name, so the file holds "external" only if the name arrives in one
  // piece.
  name = "templates/a b;$(exit).apl";
  station.setup.ExternalPrograms.EditorProgram = "echo external >";
  EXPECT_EQ(After("old\n", "n"), "external\n");
  EXPECT_TRUE(ui.Showed("echo external > (32768)"));
  EXPECT_EQ(After("old\n", "a{F10}", EditorChoice::Internal), "aold\n");

  // The session exists by now, so the setting is changed in its own setup. The program fails, y
  // goes on to the built-in editor and the b typed there makes "bold".
  Session().Setup().ExternalPrograms.EditorProgram = "false";
  EXPECT_EQ(After("old\n", "yb{F10}"), "bold\n");
  EXPECT_TRUE(ui.Showed("false (32896)"));
  EXPECT_EQ(ui.TimesLent(), 2);
}

}  // namespace
}  // namespace gorvan
