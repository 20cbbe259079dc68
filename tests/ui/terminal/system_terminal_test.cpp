/*
 * Checks the terminal layer from both ends and then as a whole. The decoder tests turn bytes into
 * keys, and the painter tests turn screen images into escape sequences, most of which are fed to
 * an emulated screen and read back there. The SystemTerminal tests run a small program behind a
 * pseudo terminal and see only its screen, its exit code and the state in which it leaves the
 * terminal. They wait for a known text before sending keys, a resize or a signal, as otherwise the
 * input could arrive before the program is ready for it.
 */
#include "ui/terminal/system_terminal.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include <gmock/gmock.h>

#include "shared/fatal_error.h"
#include "shared/text/concat.h"
#include "support/pseudo_terminal.h"
#include "ui/screen.h"
#include "ui/terminal/ansi_painter.h"
#include "ui/terminal/key_decoder.h"

namespace gorvan {
namespace {

using test::PseudoTerminal;
using testing::HasSubstr;
using Keys = std::vector<Key>;

// MoreInput::None makes the decoder settle a sequence that is cut short at the end. The loop
// relies on that: a Length of 0 would leave the bytes as they are and loop forever. Input without
// a key value is skipped by its whole length.
Keys Decoded(std::string_view bytes) {
  Keys keys;
  while (!bytes.empty()) {
    const DecodedKey key = DecodeKey(bytes, TerminalEncoding::Utf8, MoreInput::None);
    if (key.Value) keys.push_back(*key.Value);
    bytes.remove_prefix(key.Length);
  }
  return keys;
}

TEST(KeyDecoder, KnowsTheCommonTerminals) {
  // Several keys are run together in a row, so a wrong Length shows up as a wrong key after it. In
  // the fifth row, Esc before another sequence stays a key of its own: "\033\033[C" gives Esc and
  // Right, and "\0331" gives Esc and '1'. Typed characters come out as code page bytes, é as 0x82.
  const std::pair<std::string_view, Keys> cases[] = {
      {"\033[A\033OB\033[Z\033OM", {Key::Up, Key::Down, Key::ShiftTab, Key::Enter}},
      {"\033[H\033[1~\033[7~\033OF\033[4~", {Key::Home, Key::Home, Key::Home, Key::End, Key::End}},
      {"\033OP\033[12~\033[[C\033[15~\033[17~\033[21~", {Key::F1, Key::F2, Key::F3, Key::F5, Key::F6, Key::F10}},
      {"\033[1;5D\033Oc\033[6;5~\033[5^", {Key::CtrlLeft, Key::CtrlRight, Key::CtrlPgDn, Key::CtrlPgUp}},
      {"\033z\033D\033\033[C\0331", {Key::AltZ, Key::AltD, Key::Esc, Key::Right, Key::Esc, TypedKey('1')}},
      {"\x7F\r\nC", {Key::Backspace, Key::Enter, Key::CtrlEnter, TypedKey('C')}},
      {"é─", {TypedKey('\x82'), TypedKey('\xC4')}},
      // Nothing of an unknown key or character may come out as other keys. The last is the picture of Ctrl-U.
      {"\033[24~\033[21;2~\033[200~€😀\xC3§\033[1;", {}},
  };
  // PrintToString escapes the control bytes, so a failing row does not send its sequences to the
  // terminal that shows the test results.
  for (const auto& [bytes, keys] : cases) EXPECT_EQ(Decoded(bytes), keys) << testing::PrintToString(bytes);
}

TEST(KeyDecoder, WaitsForTheRestOfAKey) {
  // Each of these could still grow into a longer key; the last is two of the three bytes of a
  // box-drawing character. Length 0 asks the caller to read more before deciding.
  for (std::string_view start : {"\033", "\033O", "\033[1;5", "\033[[", "\xE2\x94"}) {
    EXPECT_EQ(DecodeKey(start, TerminalEncoding::Utf8, MoreInput::Possible).Length, 0u);
  }
}

TEST(CodePage, NoByteReachesTheTerminalAsAControl) {
  for (int code = 0; code < 256; ++code) {
    std::string ascii;
    std::string utf8;
    AppendGlyph(ascii, static_cast<char>(code), TerminalEncoding::Ascii);
    AppendGlyph(utf8, static_cast<char>(code), TerminalEncoding::Utf8);
    EXPECT_THAT(ascii, testing::MatchesRegex("[ -~]")) << code;
    EXPECT_TRUE(utf8 == ascii || utf8 >= "\u00A0") << code;
    if (code >= 128) {
      // From 128 on, a glyph that is typed back must give the byte it was painted from, so painter
      // and decoder have to share one table.
      EXPECT_EQ(Decoded(utf8), Keys{TypedKey(static_cast<char>(code))});
    }
  }
}

TEST(AnsiPainter, SendsOnlyWhatChanged) {
  // The first Paint sends the whole image and sets what later ones are compared with. Repeating it
  // must give nothing, and only then are two neighbouring cells changed.
  const auto change = [](bool colour) {
    AnsiPainter painter({}, {}, TerminalEncoding::Utf8, colour);
    ScreenImage image({});
    painter.Paint(image, {});
    EXPECT_EQ(painter.Paint(image, {}), "");
    image.At(5, 3) = {'\xDA', 0x1E};
    image.At(6, 3) = {'\x1B', 0x1E};
    return painter.Paint(image, {});
  };
  // Row comes before column in the move. The second cell needs neither a move nor a style, as it
  // follows the first and has the same colour. 0x1E is bright yellow (93) on blue (44); without
  // colour it becomes bold and reverse. The cursor goes back to its place at the end.
  EXPECT_EQ(change(true), "\033[3;5H\033[0;93;44m┌←\033[1;1H");
  EXPECT_EQ(change(false), "\033[3;5H\033[0;1;7m┌←\033[1;1H");
}

TEST(AnsiPainter, PaintsAResizedTerminalWholeWithTheLayoutPlacedAsAtTheStart) {
  // A larger terminal shows the layout centred: (100 - 80) / 2 = 10 columns and (40 - 25) / 2 = 7
  // rows are added, so 1,1 appears at 11,8. On 24 rows one row is dropped above the X, which moves
  // from row 24 to 23.
  const struct {
    ScreenSize Image;
    ScreenSize Terminal;
    int Column, Row;
    int ShownColumn, ShownRow;
  } cases[] = {
      {{80, 25}, {100, 40}, 1, 1, 11, 8},
      {{80, 25}, {100, 40}, 80, 25, 90, 32},
      // The second row only repeats the first.
      {{80, 25}, {80, 24}, 80, 24, 80, 23},
  };
  for (const auto& c : cases) {
    AnsiPainter painter(c.Image, c.Image, TerminalEncoding::Utf8, true);
    test::AnsiScreen screen(c.Image.Columns, c.Image.Rows);
    ScreenImage image(c.Image, {'.', 0x07});
    image.At(c.Column, c.Row) = {'X', 0x1E};
    screen.Feed(painter.Enter(c.Image) + painter.Paint(image, {c.Column, c.Row}));
    // The emulated screen changes size before the painter hears of it, as with a real terminal.
    // Resize must then repaint from the image the painter remembers, without another Paint.
    screen.Resize(c.Terminal.Columns, c.Terminal.Rows);
    screen.Feed(painter.Resize(c.Terminal));
    EXPECT_EQ(screen.Row(c.ShownRow).substr(c.ShownColumn - 1, 1), "X") << c.Column;
    EXPECT_EQ(screen.StyleAt(c.ShownColumn, c.ShownRow), "0;93;44");
    EXPECT_EQ(std::pair(screen.CursorColumn(), screen.CursorRow()), std::pair(c.ShownColumn, c.ShownRow));
  }
}

// Of a screen laid out for a larger terminal, what only repeats is left out, and the frame, its texts and the window
// stay whole.
TEST(AnsiPainter, OnASmallerTerminalLeavesOutWhatRepeatsFarthestFromTheMiddle) {
  constexpr ScreenSize kStart{100, 40};
  AnsiPainter painter(kStart, kStart, TerminalEncoding::Utf8, true);
  test::AnsiScreen screen(kStart.Columns, kStart.Rows);
  ScreenImage image(kStart, {'.', 0x07});
  const auto write = [&](int column, int row, std::string_view text, Colour colour) {
    for (const char c : text) image.At(column++, row) = {c, colour};
  };
  // Both lines fill all 100 columns: 6 + 93 + 1 here and 92 + 8 in the last row. On 80 columns the
  // 20 that go must come out of the spaces, leaving 73 and 72 of them.
  write(1, 1, "BANNER" + std::string(93, ' ') + '|', 0x70);
  write(1, 40, std::string(92, ' ') + "Esc-quit", 0x70);
  for (int row = 16; row <= 20; ++row) write(30, row, std::string(41, ' '), 0x1E);
  write(30, 16, "[ Window", 0x1E);
  write(70, 20, "]", 0x1E);
  screen.Feed(painter.Enter(kStart) + painter.Paint(image, {31, 16}));

  screen.Resize(80, 25);
  screen.Feed(painter.Resize({80, 25}));
  EXPECT_EQ(screen.Row(1), "BANNER" + std::string(73, ' ') + '|');
  EXPECT_EQ(screen.Row(25), std::string(72, ' ') + "Esc-quit");
  int top = 0;
  for (int row = 1; row <= 25 && top == 0; ++row) top = screen.Row(row).find("[ Window") != std::string::npos ? row : 0;
  ASSERT_NE(top, 0) << screen.Text();
  // Counted from 0, while the cursor counts from 1. The window starts in column 30, so the cursor
  // in column 31 is at left + 2, and the bracket in column 70 is at left + 40.
  const std::size_t left = screen.Row(top).find("[ Window");
  EXPECT_EQ(screen.Row(top + 4).find(']'), left + 40);
  EXPECT_EQ(std::pair(screen.CursorColumn(), screen.CursorRow()), std::pair(static_cast<int>(left) + 2, top));

  // A change where nothing was left out moves nothing; a window that opens where a row was left out is shown too.
  write(31, 17, "Choice", 0x70);
  const std::string changed = painter.Paint(image, {31, 17});
  // Clearing the screen would mean a full repaint, where a change inside the visible window needs
  // only its own cells.
  EXPECT_EQ(changed.find("\x1B[2J"), std::string::npos);
  screen.Feed(changed);
  EXPECT_EQ(screen.Row(top + 1).substr(left + 1, 6), "Choice");
  write(30, 5, "Note", 0x4F);
  screen.Feed(painter.Paint(image, {31, 16}));
  EXPECT_THAT(screen.Text(), HasSubstr("Note"));
  EXPECT_EQ(screen.Row(25), std::string(72, ' ') + "Esc-quit");
}

TEST(AnsiPainter, TellsOfATerminalTooSmallAndPaintsWhatCameMeanwhileOnceItIsLargeEnough) {
  AnsiPainter painter({80, 25}, {80, 25}, TerminalEncoding::Utf8, true);
  test::AnsiScreen screen(80, 25);
  ScreenImage image({80, 25}, {'\xB1', 0x07});
  screen.Feed(painter.Enter({80, 25}) + painter.Paint(image, {}));
  const std::string whole = screen.Text();

  // One column too few, then one row too few, each with plenty of the other.
  for (const ScreenSize small : {ScreenSize{79, 40}, ScreenSize{120, 23}}) {
    screen.Resize(small.Columns, small.Rows);
    screen.Feed(painter.Resize(small));
    EXPECT_EQ(screen.Text().find("▒"), std::string::npos);
    EXPECT_THAT(screen.Text(), HasSubstr(Concat(small.Columns, 'x', small.Rows, " is less than 80x24")));
  }
  image.At(1, 1).Character = 'A';
  // Nothing is sent while the notice is up, but the changed cell must be kept for the repaint
  // below.
  EXPECT_EQ(painter.Paint(image, {}), "");
  screen.Resize(80, 25);
  screen.Feed(painter.Resize({80, 25}));
  // A glyph takes three bytes here, so the search from byte 1 finds the second one. The expected
  // text is the old screen with its first glyph replaced by A.
  EXPECT_EQ(screen.Text(), "A" + whole.substr(whole.find("▒", 1)));
}

// Lists the numbers of the keys it reads. "q" ends it, "e" fails and "s" runs the shell.
int ListKeys() {
  try {
    SystemTerminal terminal;
    Screen screen(terminal);
    const auto offsets = screen.SetScreenOffsets(kRealScreen);
    screen.HideCursor();
    // The size is taken once, so the list still begins with "80x25:" after a resize. The tests use
    // that text to see that the screen is back.
    std::string list = Concat(screen.ScreenColumns(), 'x', screen.ScreenRows(), ':');
    for (;;) {
      screen.WriteAt(1, 1, 0x1E, list);
      const Key key = screen.ReadKey();
      if (key == TypedKey('q')) return 0;
      if (key == TypedKey('e')) throw FatalError();
      if (key == TypedKey('s')) screen.DosShell();
      // The key that ran the shell is listed too, once the shell has ended; q and e leave before
      // this line.
      list += Concat(' ', static_cast<int>(key));
    }
  } catch (const FatalError&) {
    return kFatalExitCode;
  }
}

TEST(SystemTerminal, ReadsKeysRaw) {
  PseudoTerminal terminal(ListKeys, {.Columns = 300, .Rows = 24});
  ASSERT_TRUE(terminal.WaitFor("255x24:")) << terminal.Text();
  // In the usual line mode, the control bytes 3, 17, 19, 22 and 26 could be taken by the terminal
  // driver as interrupt, flow control, quoting or suspend. Here they must arrive as plain keys.
  // The Esc at the end counts as a key since nothing follows it.
  terminal.Send("\033[A\033OD\033OP\033[21~\x7F\r\n\x03\x11\x13\x16\x1A\033");
  EXPECT_TRUE(terminal.WaitFor(": 328 331 315 324 8 13 10 3 17 19 22 26 27")) << terminal.Text();
}

TEST(SystemTerminal, ShowsTheScreenAgainWhenResizedAndDropsKeysWhileTooSmall) {
  PseudoTerminal terminal(ListKeys);
  ASSERT_TRUE(terminal.WaitFor("80x25:"));
  terminal.Resize(100, 40);
  EXPECT_TRUE(terminal.WaitUntil([&] { return terminal.Screen().Row(8) == "          80x25:"; })) << terminal.Text();
  terminal.Resize(60, 20);
  ASSERT_TRUE(terminal.WaitFor("Enlarge it")) << terminal.Text();
  terminal.Send("a");
  terminal.Resize(80, 25);
  ASSERT_TRUE(terminal.WaitFor("80x25:")) << terminal.Text();
  terminal.Send("bq");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  // Only b (98) is listed. The a typed while the terminal was too small is gone, and the resizes
  // themselves add no number.
  EXPECT_EQ(terminal.Screen().Row(1), "80x25: 98");
  EXPECT_TRUE(terminal.IsAsFound());
}

// A key typed while the resize is still to be told is pending, and comes after it.
TEST(SystemTerminal, AKeyTypedAfterAResizeIsPendingBeforeTheResizeIsRead) {
  PseudoTerminal terminal([] {
    SystemTerminal system;
    Screen screen(system);
    screen.WriteAt(1, 1, 7, "ready");
    while (system.Size() == ScreenSize{80, 25}) system.KeyPending();
    // Size has changed, but the resize has not been read as a key yet. The test sends x only after
    // seeing this text, so x certainly comes later.
    screen.WriteAt(1, 2, 7, "resized");
    bool pending = false;
    // Looks for up to 3 seconds (300 times 10 ms), as x may take a while to arrive.
    for (int look = 0; look < 300 && !pending; ++look) {
      pending = system.KeyPending();
      if (!pending) usleep(10'000);
    }
    const bool resizeFirst = system.ReadKey() == kTerminalResized;
    const bool keyNext = system.ReadKey() == TypedKey('x');
    // The checks run in the program behind the terminal, so their result goes back as its exit
    // code.
    return pending && resizeFirst && keyNext ? 0 : 1;
  });
  ASSERT_TRUE(terminal.WaitFor("ready"));
  terminal.Resize(100, 40);
  ASSERT_TRUE(terminal.WaitFor("resized")) << terminal.Text();
  terminal.Send("x");
  EXPECT_EQ(terminal.WaitForExit(), 0);
}

TEST(SystemTerminal, IsLeftAsFoundHoweverTheProgramEnds) {
  struct Ending {
    std::string_view Keys;
    int Signal;
    int ExitCode;
  };
  // 254 is the exit code of a fatal error, and a hangup ends that way too. SIGTERM must still end
  // the process as a signal, which shows as the negative signal number.
  for (const Ending& ending : {Ending{"q", 0, 0}, {"e", 0, 254}, {"", SIGHUP, 254}, {"", SIGTERM, -SIGTERM}}) {
    PseudoTerminal terminal(ListKeys);
    ASSERT_TRUE(terminal.WaitFor("80x25:"));
    // Without this, the last check would also pass if the program had not changed the terminal at
    // all.
    EXPECT_FALSE(terminal.IsAsFound());
    ending.Signal != 0 ? terminal.Signal(ending.Signal) : terminal.Send(ending.Keys);
    EXPECT_EQ(terminal.WaitForExit(), ending.ExitCode);
    EXPECT_TRUE(terminal.IsAsFound()) << ending.ExitCode;
  }
}

TEST(SystemTerminal, EndOfInputEndsTheProgram) {
  PseudoTerminal dropped(ListKeys);
  ASSERT_TRUE(dropped.WaitFor("80x25:"));
  dropped.HangUp();
  EXPECT_EQ(dropped.WaitForExit(), 254);

  // Reading /dev/null gives end of input at once while the terminal stays connected. If the
  // reopening fails, the result is 1, which cannot be taken for the expected 254.
  PseudoTerminal unfed([] { return std::freopen("/dev/null", "r", stdin) ? ListKeys() : 1; });
  EXPECT_EQ(unfed.WaitForExit(), 254);
  EXPECT_TRUE(unfed.IsAsFound());
}

TEST(SystemTerminal, LendsItselfToTheShell) {
  // The shell, its prompt and its startup file are fixed, so that the settings of whoever runs the
  // test cannot change the text waited for.
  PseudoTerminal terminal(ListKeys, {.Environment = {"SHELL=/bin/sh", "PS1=ready>", "ENV=/dev/null"}});
  ASSERT_TRUE(terminal.WaitFor("80x25:"));
  terminal.Send("s");
  ASSERT_TRUE(terminal.WaitFor("ready>")) << terminal.Text();
  EXPECT_TRUE(terminal.Screen().ModesAreUsual());
  // The sum keeps the echo of the typed command from passing for its output: 42 appears only when
  // the shell has run it.
  terminal.Send("echo $((6 * 7))\r");
  EXPECT_TRUE(terminal.WaitFor("42"));
  terminal.Send("exit\r");
  ASSERT_TRUE(terminal.WaitFor("80x25: 115"));
  terminal.Send("q");
  EXPECT_EQ(terminal.WaitForExit(), 0);
  EXPECT_TRUE(terminal.IsAsFound());
}

}  // namespace
}  // namespace gorvan
