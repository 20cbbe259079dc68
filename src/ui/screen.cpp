/*
 * Keeps an image of the text screen in memory and passes it whole to the terminal. Text and areas
 * are placed with the current offsets added, written to image_ and shown by Flush together with
 * the cursor, unless changes are held. PutText and PlaceCursor do not flush, so that a caller can
 * combine them into one update. ReadKey and LendTerminal are where a new terminal size is noticed
 * and the layout is done again.
 */
#include "ui/screen.h"

#include <algorithm>
#include <utility>

#include "shared/environment.h"
#include "shared/fatal_error.h"
#include "shared/programs/program_runner.h"
#include "shared/text/strings.h"
#include "ui/terminal/screen_fit.h"

namespace gorvan {
namespace {

// More than any nest of dialogs needs, so that one that does not answer to Esc cannot spin.
constexpr int kEscapesAtEndOfInput = 100;

std::string ShellProgram() {
  for (const char* variable : {"COMSPEC", "SHELL"}) {
    if (std::string program = GetEnv(variable); !program.empty()) return program;
  }
  return "/bin/sh";
}

}  // namespace

int VisibleLength(std::string_view text) {
  int length = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == kColourEscape) {
      ++index;
    } else {
      ++length;
    }
  }
  return length;
}

std::string WithoutColours(std::string_view text) { return ReplaceChar(text, kColourEscape, ' '); }

std::string PathCutTo(std::string_view path, std::size_t width) {
  if (path.size() <= width) return std::string(path);
  // A path of 20 characters cut to 10 keeps its last 10, and the dots then cover the first 3 of
  // those.
  return std::string(path.substr(path.size() - width)).replace(0, 3, "...");
}

Screen::OffsetScope::OffsetScope(Screen& screen, ScreenOffsets offsets)
    : screen_(screen), found_(std::exchange(screen.offsets_, offsets)) {}

Screen::Screen(Terminal& terminal, AtEndOfInput atEndOfInput)
    : terminal_(terminal),
      image_(terminal.Size()),
      escapesLeft_(atEndOfInput == AtEndOfInput::ReadEsc ? kEscapesAtEndOfInput : 0) {}

int Screen::RowOffsetFor(ScreenSize size, ScreenOffsets offsets) {
  if (!offsets.RowOffsetOn) return 0;
  const int centred = std::max(0, size.Rows - kLayoutSize.Rows) / 2;
  if (offsets.KeptBottom == 0) return centred;
  // On 25 rows nothing is centred; a box on rows 5 to 25 gives 25 + 0 - 25 + 1 = 1, below the
  // limit of 5 + 0 - 1 = 4, so the offset is -1 and the box ends on row 24.
  const int lift =
      std::clamp(offsets.KeptBottom + centred - size.Rows + 1, 0, std::max(0, offsets.KeptTop + centred - 1));
  return centred - lift;
}

int Screen::ColumnOffsetFor(ScreenSize size, ScreenOffsets offsets) {
  return offsets.ColumnOffsetOn ? std::max(0, size.Columns - kLayoutSize.Columns) / 2 : 0;
}

Colour Screen::PutText(int column, int row, Colour colour, std::string_view text, int width) {
  column += ColumnOffset();
  row += RowOffset();
  const int end = width > 0 ? column + width : column + VisibleLength(text);
  const auto put = [&](char character) {
    // Cells outside the image are skipped but still counted, so the rest of a text that starts
    // left of the screen lands where it belongs.
    if (image_.Holds(column, row)) image_.At(column, row) = {character, colour};
    ++column;
  };

  // With a width, reading stops at the last cell, so a colour escape beyond it does not reach the
  // colour returned.
  for (std::size_t index = 0; index < text.size() && (width <= 0 || column < end); ++index) {
    if (text[index] != kColourEscape) {
      put(text[index]);
    } else if (++index < text.size()) {
      colour = static_cast<Colour>(text[index]);
    }
  }
  while (column < end) put(' ');
  return colour;
}

void Screen::WriteAt(int column, int row, Colour colour, std::string_view text, int width) {
  PutText(column, row, colour, text, width);
  Flush();
}

void Screen::WriteColoured(int column, int row, Colour colour, std::string_view text, int width) {
  textAttribute_ = PutText(column, row, colour, text, width);
  GotoXY(column, row);
}

// An area wholly outside comes out with its first corner past its last one, and the loops over it
// then do nothing. They use At without a check of their own, so the clipping is needed.
ScreenRect Screen::OnScreen(const ScreenRect& area) const {
  return {std::max(area.X1 + ColumnOffset(), 1), std::max(area.Y1 + RowOffset(), 1),
          std::min(area.X2 + ColumnOffset(), ScreenColumns()), std::min(area.Y2 + RowOffset(), ScreenRows())};
}

void Screen::FillScreen(char character, Colour colour) { ShowImage(ScreenImage(image_.Size(), {character, colour})); }

void Screen::FillArea(const ScreenRect& area, char character, Colour colour) {
  const ScreenRect cells = OnScreen(area);
  for (int row = cells.Y1; row <= cells.Y2; ++row) {
    for (int column = cells.X1; column <= cells.X2; ++column) image_.At(column, row) = {character, colour};
  }
  Flush();
}

void Screen::RecolourArea(const ScreenRect& area, Colour colour) {
  const ScreenRect cells = OnScreen(area);
  for (int row = cells.Y1; row <= cells.Y2; ++row) {
    for (int column = cells.X1; column <= cells.X2; ++column) image_.At(column, row).Attribute = colour;
  }
  Flush();
}

void Screen::ClearWindow(const ScreenRect& window) {
  PlaceCursor(window.X1, window.Y1);
  FillArea(window, ' ', textAttribute_);
}

void Screen::FitToTerminal() {
  if (OpeningSize() != image_.Size()) ShowImage(Fitted(image_, OpeningSize()));
}

void Screen::ShowImage(const ScreenImage& image) {
  image_ = image;
  Flush();
}

void Screen::PlaceCursor(int column, int row) {
  cursor_.Column = std::clamp(column + ColumnOffset(), 1, ScreenColumns());
  cursor_.Row = std::clamp(row + RowOffset(), 1, ScreenRows());
}

void Screen::GotoXY(int column, int row) {
  PlaceCursor(column, row);
  Flush();
}

void Screen::SetCursorShape(CursorShape shape) {
  cursor_.Shape = shape;
  Flush();
}

Key Screen::ReadKey() {
  auto key = terminal_.ReadKey();
  for (; key == kTerminalResized; key = terminal_.ReadKey()) LayOutAgain();
  if (key) return *key;
  // Under EndProgram the count is 0 from the start, so the first read past the end throws; with
  // ReadEsc 100 Esc keys come first.
  if (escapesLeft_ == 0) throw FatalError("End of input, program aborted.");
  --escapesLeft_;
  return Key::Esc;
}

void Screen::LendTerminal(const std::function<void()>& runProgram) {
  terminal_.Suspend();
  runProgram();
  terminal_.Resume();
  Flush();
  // ReadKey was not waiting while the program ran, so a resize during that time is looked for
  // here.
  if (OpeningSize() != image_.Size()) LayOutAgain();
}

int Screen::RunProgramWaiting(const Command& command) {
  int exitCode = kProgramFailed;
  LendTerminal([&] { exitCode = RunAndWait(command); });
  return exitCode;
}

void Screen::DosShell() {
  RunProgramWaiting({.Program = ShellProgram()});
  HideCursor();
}

}  // namespace gorvan
