// The text screen and the keyboard. Columns and rows count from 1, and whatever falls outside the screen is left out.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "shared/programs/command.h"
#include "ui/terminal/terminal.h"

namespace gorvan {

// In a text for the screen this byte takes no cell: the byte after it is the colour of what follows.
inline constexpr char kColourEscape = '\x01';

inline std::string ColourEscape(Colour colour) { return {kColourEscape, static_cast<char>(colour)}; }

// The number of cells a text takes.
int VisibleLength(std::string_view text);

// For a text from a file, in which every byte is to take one cell: a colour escape becomes a blank.
std::string WithoutColours(std::string_view text);

// A path that is longer than the width loses its start to "...", and so keeps the name of its file.
std::string PathCutTo(std::string_view path, std::size_t width);

// The size that boxes and forms are laid out for.
inline constexpr ScreenSize kLayoutSize{80, 25};

// Corners are part of it.
struct ScreenRect {
  int X1 = 1;
  int Y1 = 1;
  int X2 = 1;
  int Y2 = 1;
};

// Along which axes places are moved so that the layout stands in the middle of a larger screen. Both, at the start.
struct ScreenOffsets {
  bool RowOffsetOn = true;
  bool ColumnOffsetOn = true;
  // With the row offset on, the layout rows of a box that is kept off the key line: on a screen with too few rows for
  // it, everything moves up as far as its first row stays on the screen. 0 for none.
  int KeptTop = 0;
  int KeptBottom = 0;
};
inline constexpr ScreenOffsets kCentredLayout{true, true};
inline constexpr ScreenOffsets kRealRows{false, true};
inline constexpr ScreenOffsets kRealScreen{false, false};

// What a wait for a key does once no more keys can come.
enum class AtEndOfInput { EndProgram, ReadEsc };

// Every change is on the terminal when the call returns.
class Screen {
 public:
  // Puts the offsets back as they were when it goes.
  class [[nodiscard]] OffsetScope {
   public:
    OffsetScope(Screen& screen, ScreenOffsets offsets);
    OffsetScope(const OffsetScope&) = delete;
    OffsetScope& operator=(const OffsetScope&) = delete;
    ~OffsetScope() { screen_.offsets_ = found_; }

   private:
    Screen& screen_;
    ScreenOffsets found_;
  };

  explicit Screen(Terminal& terminal, AtEndOfInput atEndOfInput = AtEndOfInput::EndProgram);
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;
  virtual ~Screen() = default;

  // What the screen on show is laid out for.
  int ScreenColumns() const { return image_.Size().Columns; }
  int ScreenRows() const { return image_.Size().Rows; }
  // What a screen opened now is laid out for: the terminal's size, which changes when the terminal is resized.
  ScreenSize OpeningSize() const { return terminal_.Size(); }
  // For a screen that opens: the screen takes the terminal's size, and what it shows is fitted to that.
  void FitToTerminal();
  bool ColourScreen() const { return terminal_.HasColour(); }

  //   const auto offsets = screen.SetScreenOffsets(kRealScreen);
  OffsetScope SetScreenOffsets(ScreenOffsets offsets) { return {*this, offsets}; }
  ScreenOffsets Offsets() const { return offsets_; }
  // What is added to the places given to this class just now: 0 along an axis whose offset is off.
  int RowOffset() const { return RowOffsetFor(image_.Size(), offsets_); }
  int ColumnOffset() const { return ColumnOffsetFor(image_.Size(), offsets_); }
  // The same on a screen of that size.
  static int RowOffsetFor(ScreenSize size, ScreenOffsets offsets);
  static int ColumnOffsetFor(ScreenSize size, ScreenOffsets offsets);

  // With a width the text is cut to it, or filled up with blanks in its last colour.
  void WriteAt(int column, int row, Colour colour, std::string_view text, int width = 0);
  // WriteAt that leaves the cursor on the first character, for screen readers, and the last colour as the current one.
  void WriteColoured(int column, int row, Colour colour, std::string_view text, int width = 0);
  // Writes in the current colour.
  void WriteAtCurrent(int column, int row, std::string_view text) { WriteAt(column, row, textAttribute_, text); }

  void SetTextAttribute(Colour colour) { textAttribute_ = colour; }

  void FillScreen(char character, Colour colour);
  void FillArea(const ScreenRect& area, char character, Colour colour);
  // Keeps the characters.
  void RecolourArea(const ScreenRect& area, Colour colour);
  // Blanks the area in the current colour and puts the cursor in its first cell.
  void ClearWindow(const ScreenRect& window);

  const ScreenImage& Image() const { return image_; }
  void ShowImage(const ScreenImage& image);

  void GotoXY(int column, int row);
  void SetCursorShape(CursorShape shape);
  void HideCursor() { SetCursorShape(CursorShape::Hidden); }
  void ShowCursor() { SetCursorShape(CursorShape::Underline); }
  void SetBlockCursor(bool on) { SetCursorShape(on ? CursorShape::Block : CursorShape::Hidden); }
  void SetInsertCursor(bool on) { SetCursorShape(on ? CursorShape::HalfBlock : CursorShape::Underline); }

  // Waits for a key. Throws FatalError at the end of the input, unless the program has asked for Esc there. When the
  // terminal is resized meanwhile, the screens are laid out again for its new size.
  Key ReadKey();
  bool KeyPending() { return terminal_.KeyPending(); }

  // Gives the terminal to a child program for the time of the call, then shows the screen again.
  void LendTerminal(const std::function<void()>& runProgram);
  // LendTerminal for a command. Gives its exit code.
  int RunProgramWaiting(const Command& command);
  // Runs the shell that COMSPEC names, else SHELL, else sh. The cursor is hidden afterwards.
  void DosShell();

 protected:
  // The terminal has another size than the screen. The screen takes it, and what it shows is fitted to it.
  virtual void LayOutAgain() { FitToTerminal(); }
  // While it is on, the terminal is not shown each change.
  void HoldChanges(bool on) {
    held_ = on;
    Flush();
  }
  void SetImage(ScreenImage image) { image_ = std::move(image); }
  ScreenCursor& Cursor() { return cursor_; }
  Colour TextAttribute() const { return textAttribute_; }

 private:
  // Gives the last colour.
  Colour PutText(int column, int row, Colour colour, std::string_view text, int width);
  void PlaceCursor(int column, int row);
  ScreenRect OnScreen(const ScreenRect& area) const;
  void Flush() {
    if (!held_) terminal_.Show(image_, cursor_);
  }

  Terminal& terminal_;
  ScreenImage image_;
  ScreenCursor cursor_;
  Colour textAttribute_ = kPlainColour;
  ScreenOffsets offsets_;
  int escapesLeft_;
  bool held_ = false;
};

}  // namespace gorvan
