#include "ui/terminal/ansi_painter.h"

#include <algorithm>

#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::string_view kNoLineWrap = "\x1B[?7l";
constexpr std::string_view kEraseBelow = "\x1B[J";
constexpr std::string_view kClearAll = "\x1B[0m\x1B[H\x1B[2J";

constexpr Colour kHue = 0x07;
constexpr Colour kBright = 0x08;
constexpr Colour kBlink = 0x80;

std::string MoveTo(int column, int row) { return Concat("\x1B[", row, ';', column, 'H'); }

// The PC counts blue, green, red where ANSI counts red, green, blue.
char AnsiHue(Colour colour) { return "04261537"[colour & kHue]; }

std::string ColourSequence(Colour colour) {
  return Concat("\x1B[0;", colour & kBright ? '9' : '3', AnsiHue(colour), ";4", AnsiHue(colour >> 4),
                colour & kBlink ? ";5m" : "m");
}

std::string MonochromeSequence(Colour colour) {
  if (colour == kShadowColour) return "\x1B[0;2m";
  return Concat("\x1B[0", colour & kBright ? ";1" : "", colour >> 4 & kHue ? ";7" : "", colour & kBlink ? ";5m" : "m");
}

// Terminals have no half block; the insert cursor is told from the block by its blinking.
std::string_view ShapeSequence(CursorShape shape) {
  switch (shape) {
    case CursorShape::Underline:
      return "\x1B[3 q\x1B[?25h";
    case CursorShape::HalfBlock:
      return "\x1B[1 q\x1B[?25h";
    case CursorShape::Block:
      return "\x1B[2 q\x1B[?25h";
    case CursorShape::Hidden:
      break;
  }
  return "\x1B[?25l";
}

}  // namespace

// The line feeds move what was on the screen into the terminal's history, where the operator can still find it.
std::string AnsiPainter::Enter(ScreenSize terminal) {
  terminal_ = terminal;
  Forget();
  return Concat(std::string(terminal_.Rows, '\n'), kNoLineWrap);
}

std::string AnsiPainter::Resize(ScreenSize terminal) {
  terminal_ = terminal;
  Forget();
  std::string out(kClearAll);
  if (painted_) out += Paint(latest_, latestCursor_);
  return out;
}

void AnsiPainter::Forget() {
  shown_.reset();
  cursor_.reset();
  attribute_.reset();
  noticeShown_ = false;
}

std::string AnsiPainter::Paint(const ScreenImage& image, const ScreenCursor& cursor) {
  latest_ = image;
  latestCursor_ = cursor;
  painted_ = true;
  if (!terminal_.Holds(kSmallestScreen)) return noticeShown_ ? "" : TooSmallNotice();

  std::string out;
  for (int row = 1; row <= size_.Rows; ++row) {
    if (!shown_ || !shown_->HasSameRow(image, row)) PaintRow(out, image, row);
  }
  if (!out.empty()) shown_ = image;

  // A hidden cursor is placed too: screen readers follow it.
  if (!out.empty() || cursor_ != cursor) {
    out += MoveTo(std::clamp(cursor.Column + ColumnShift(), 1, terminal_.Columns),
                  std::clamp(cursor.Row + RowShift(), 1, terminal_.Rows));
  }
  if (!cursor_ || cursor_->Shape != cursor.Shape) out += ShapeSequence(cursor.Shape);
  cursor_ = cursor;
  return out;
}

// Short lines, since the line wrap is off.
std::string AnsiPainter::TooSmallNotice() {
  noticeShown_ = true;
  return Concat(kClearAll, ShapeSequence(CursorShape::Hidden), "The terminal is too small:\r\n", terminal_.Columns, 'x',
                terminal_.Rows, " is less than ", kSmallestScreen.Columns, 'x', kSmallestScreen.Rows,
                ".\r\nEnlarge it to go on.");
}

void AnsiPainter::PaintRow(std::string& out, const ScreenImage& image, int row) {
  const int shownRow = row + RowShift();
  if (shownRow < 1 || shownRow > terminal_.Rows) return;
  const int first = std::max(1, 1 - ColumnShift());
  const int last = std::min(size_.Columns, terminal_.Columns - ColumnShift());
  bool inPlace = false;
  for (int column = first; column <= last; ++column) {
    const ScreenCell cell = image.At(column, row);
    if (shown_ && shown_->At(column, row) == cell) {
      inPlace = false;
      continue;
    }
    if (!inPlace) out += MoveTo(column + ColumnShift(), shownRow);
    inPlace = true;
    if (attribute_ != cell.Attribute) {
      out += colour_ ? ColourSequence(cell.Attribute) : MonochromeSequence(cell.Attribute);
      attribute_ = cell.Attribute;
    }
    AppendGlyph(out, cell.Character, encoding_);
  }
}

std::string AnsiPainter::LeaveCleared() { return Concat(kReset, MoveTo(1, 1), kEraseBelow); }

std::string AnsiPainter::Leave() {
  const int used = LastUsedRow();
  const int row = std::min(used + RowShift(), terminal_.Rows);
  return used == 0 || row < 1 ? LeaveCleared() : Concat(kReset, MoveTo(1, row), '\n', kEraseBelow);
}

// 0 for nothing shown.
int AnsiPainter::LastUsedRow() const {
  const ScreenImage blank(size_);
  int row = shown_ ? size_.Rows : 0;
  while (row > 0 && shown_->HasSameRow(blank, row)) --row;
  return row;
}

}  // namespace gorvan
