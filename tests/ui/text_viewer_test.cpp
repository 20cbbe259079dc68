/*
 * Runs the text viewer and the help on a scripted terminal. Keys and checks are queued first, and
 * the call to the viewer then works through them in order, so a check sees the screen as the keys
 * before it left it. The call returns when the queued keys have closed the window. Checks made
 * after it look at the boxes shown on the way and at the files written.
 */
#include "ui/text_viewer.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "support/scripted_terminal.h"
#include "support/temp_dir.h"
#include "ui/help_file.h"

namespace gorvan {
namespace {

struct Viewer : test::ScriptedKit {
  using ScriptedKit::ScriptedKit;

  void View(std::string_view text) {
    TextReader file = *ResetTextEx(dir.Write("text", text));
    ViewTextFile(kit, file, 0, "Title");
  }
  // The text inside a window of 80 columns that is centred on the screen: it starts in column 2 of
  // 80 and in column 12 of 100. Row 1 is the border, so the first line of text is in row 2.
  std::string Line(int row) const { return Trimmed(TextAt((Size().Columns - 80) / 2 + 2, row, 78)); }
  // The check runs later, inside View, so it takes copies of its arguments. The copy of keys still
  // points at the caller's characters, which have to last until then, as literals do. Colour 0x71
  // marks the found line; with foundRow 0 no row may have it.
  void ExpectAfter(std::string_view keys, int firstLine, int foundRow = 0) {
    Type(keys).Then([=, this] {
      EXPECT_EQ(Line(2), Concat("Line ", firstLine)) << keys;
      for (int row = 2; row <= 23; ++row) EXPECT_EQ(ColourAt(40, row) == 0x71, row == foundRow) << keys << row;
    });
  }

  test::TempDir dir;
};

std::string NumberedLines(std::string_view lineEnd) {
  std::string text;
  for (int line = 1; line <= 400; ++line) text += Concat("Line ", line, lineEnd);
  return text;
}

TEST(TextViewer, PagesAndSearchesWhateverTheLineEnds) {
  for (std::string_view lineEnd : {"\n", "\r\n"}) {
    Viewer viewer;
    viewer.ExpectAfter("{Up}{F3}x", 1);
    viewer.ExpectAfter("{PgDn}{Space}{Enter}{Down}", 68);
    viewer.ExpectAfter("{End}{PgDn}{Down}", 379);
    viewer.ExpectAfter("{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{PgUp}{Up}", 246);
    viewer.ExpectAfter("{Home}fline 30{Enter}", 19, 13);
    viewer.ExpectAfter("{F3}", 289, 13);
    viewer.ExpectAfter("{F3}{Down}", 290, 13);
    viewer.ExpectAfter("F{Esc}", 290, 13);
    viewer.ExpectAfter("f400{Enter}", 379, 23);
    viewer.ExpectAfter("{F3}c", 379);
    viewer.Type("{Esc}");
    viewer.View(NumberedLines(lineEnd));
    EXPECT_TRUE(viewer.ScriptIsUsedUp() && viewer.Showed("Text not found"));
    // The closed viewer must give back the blank screen that it found.
    EXPECT_TRUE(viewer.Image() == ScreenImage({}));
  }
}

TEST(TextViewer, FillsATallScreenAndKeepsThePromptTogether) {
  Viewer viewer({120, 100});
  viewer.Type("{AltZ}fab")
      .Then([&] {
        EXPECT_EQ(viewer.Line(98), "Line 97");
        EXPECT_EQ(viewer.TextAt(1, 100, 14), "Search for: ab");
      })
      .Type("{Esc}{Esc}{Esc}");
  viewer.View(NumberedLines("\n"));
  EXPECT_EQ(viewer.TimesLent(), 0);
}

// At a resize the window takes the rows there are, from the same line, above the key line on the last row.
TEST(TextViewer, IsLaidOutAgainForTheNewSize) {
  Viewer viewer;
  viewer.Type("{PgDn}");
  for (const ScreenSize size : {ScreenSize{100, 40}, {80, 24}}) {
    viewer.Resize(size).Then([&, size] {
      EXPECT_EQ(viewer.Line(2), "Line 23") << viewer.Text();
      EXPECT_EQ(viewer.Line(size.Rows - 2), Concat("Line ", 19 + size.Rows));
      EXPECT_EQ(viewer.TextAt((size.Columns - 80) / 2 + 1, size.Rows - 1, 1), "\xC0");
      EXPECT_TRUE(viewer.Row(size.Rows).starts_with("F-find F3-again")) << viewer.Row(size.Rows);
    });
  }
  viewer.Type("{Esc}");
  viewer.View(NumberedLines("\n"));
}

TEST(TextViewer, ShrinksToAShortTextAndRefusesAnEmptyOne) {
  Viewer viewer;
  // Five lines and two borders take rows 8 to 14. The line with the form feed is drawn as a rule
  // of 78 characters, and the long line is cut at column 79, before the border. The last key, o,
  // answers the box that the empty text brings up.
  viewer.Type("{PgDn}{End}")
      .Then([&] {
        EXPECT_EQ(viewer.TextAt(1, 8, 1) + viewer.TextAt(80, 14, 1), "\xDA\xD9");
        EXPECT_EQ(viewer.TextAt(2, 9, 5), "    a");
        EXPECT_EQ(viewer.Line(10), Replicate('=', 78));
        EXPECT_EQ(viewer.TextAt(79, 11, 2), "c\xB3");
      })
      .Type("{Esc}o");
  viewer.View("    a\nb\f\n" + Replicate('c', 120) + "\nd\ne");
  viewer.View("");
  EXPECT_TRUE(viewer.Showed("There is nothing to display"));
}

TEST(TextViewer, PrintsWholeLines) {
  Viewer viewer;
  const auto start = std::filesystem::current_path();
  // The print goes to a file named LPT1 in the current directory, so the test moves into its own
  // one and back again afterwards.
  std::filesystem::current_path(viewer.dir.Root());
  viewer.Type("p{Esc}");
  viewer.View("one\r\n" + Replicate('x', 300));
  std::filesystem::current_path(start);
  EXPECT_EQ(viewer.dir.Read("LPT1"), "one\n" + Replicate('x', 300) + "\n");
}

TEST(Help, ShowsATopicFromItsOffset) {
  Viewer viewer;
  viewer.dir.Write("HELP.TXT", "first\n    second\n    \xB2 picture\n");
  // The index starts with the byte 9 and is 802 bytes long. Its 6 is the length of "first\n", the
  // place in the text where topic 2 begins.
  OpenHelpFile(viewer.kit,
               viewer.dir.Write("help.idx", PadRight(Concat('\x09', Replicate('\0', 5), '\x06'), 802, '\0')),
               "help.txt");
  viewer.kit.CurrentHelpTopic = 2;
  viewer
      .Then([&] {
        // The indent is removed from the plain line but kept on the one with a picture character.
        // Home then goes back beyond the start of the topic, which is how "first" gets shown.
        EXPECT_TRUE(viewer.Shows("\xB3second ") && viewer.Shows("\xB3    \xB2 picture") && !viewer.Shows("first"));
      })
      .Type("{Home}{Esc}");
  viewer.kit.ShowHelpTopic();
  EXPECT_TRUE(viewer.Showed("first"));

  CloseHelpFile(viewer.kit);
  // No keys are queued for this call, so with the help file closed it has to return by itself.
  viewer.kit.ShowHelpTopic();
}

TEST(Help, SaysWhatIsWrongWithItsIndex) {
  Viewer viewer;
  viewer.dir.Write("help.txt", "text\n");
  viewer.dir.Write("short.idx", "\x09");
  viewer.dir.Write("other.idx", Replicate('\x08', 802));
  // The file name is cut from the expected text. The first file does not exist, the second has a
  // single byte, and the third has the right size but starts with 8.
  for (std::string_view box : {"none.idx file not found", "short.idx is corrupt", "other.idx has incorrect version"}) {
    viewer.Type("c");
    OpenHelpFile(viewer.kit, viewer.dir / CutAtChar(box, ' '), "help.txt");
    EXPECT_TRUE(viewer.Showed(box)) << box;
    EXPECT_FALSE(viewer.kit.HelpHook);
  }
}

}  // namespace
}  // namespace gorvan
