#include "ui/terminal/ansi_painter.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "shared/text/concat.h"
#include "ui/terminal/screen_fit.h"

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

// The terminal's place for one of the image that may be left out: the nearest shown one before it, else after it.
int NearestShown(const std::vector<int>& at, int place, int terminal) {
  const int size = static_cast<int>(at.size()) - 1;
  place = std::clamp(place, 1, size);
  for (int before = place; before >= 1; --before) {
    if (at[before] != 0) return at[before];
  }
  for (int after = place + 1; after <= size; ++after) {
    if (at[after] != 0) return at[after];
  }
  return std::clamp(place, 1, terminal);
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
  // A screen of another size is shown whole, on a cleared terminal.
  if (shown_ && shown_->Size() != image.Size()) {
    Forget();
    out = kClearAll;
  }
  if (Place(image) && shown_) {
    Forget();
    out = kClearAll;
  }
  for (int row = 1; row <= image.Size().Rows; ++row) {
    if (!shown_ || !shown_->HasSameRow(image, row)) PaintRow(out, image, row);
  }
  if (!out.empty()) shown_ = image;

  // A hidden cursor is placed too: screen readers follow it.
  if (!out.empty() || cursor_ != cursor) {
    out += MoveTo(NearestShown(fit_.ColumnAt, cursor.Column, terminal_.Columns),
                  NearestShown(fit_.RowAt, cursor.Row, terminal_.Rows));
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

bool AnsiPainter::Place(const ScreenImage& image) {
  // What is left out is kept so while it still only repeats, so that the screen does not shift under the operator.
  const auto stillAlike = [&](const std::vector<int>& at, int shown, const auto& repeats) {
    if (std::ssize(at) != shown + 1) return false;
    for (int place = 2; place < shown; ++place) {
      if (at[place] == 0 && !repeats(place)) return false;
    }
    return true;
  };
  const ScreenSize size = image.Size();
  if (terminal_ == placedFor_ && size == placedSize_ &&
      stillAlike(fit_.ColumnAt, size.Columns, [&](int column) { return RepeatsItsNeighbours(image, column); }) &&
      stillAlike(fit_.RowAt, size.Rows, [&](int row) { return RowRepeatsItsNeighbours(image, row); })) {
    return false;
  }
  placedFor_ = terminal_;
  placedSize_ = size;
  ScreenFit fit = FitOf(image, terminal_);
  if (fit == fit_) return false;
  fit_ = std::move(fit);
  return true;
}

void AnsiPainter::PaintRow(std::string& out, const ScreenImage& image, int row) {
  const int shownRow = fit_.RowAt[row];
  if (shownRow == 0) return;
  // Where the terminal's cursor stands after the last glyph.
  int next = 0;
  for (int column = 1; column <= image.Size().Columns; ++column) {
    const int shownColumn = fit_.ColumnAt[column];
    if (shownColumn == 0) continue;
    const ScreenCell cell = image.At(column, row);
    if (shown_ && shown_->At(column, row) == cell) continue;
    if (shownColumn != next) out += MoveTo(shownColumn, shownRow);
    next = shownColumn + 1;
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
  if (used == 0 || fit_.RowAt.empty()) return LeaveCleared();
  return Concat(kReset, MoveTo(1, NearestShown(fit_.RowAt, used, terminal_.Rows)), '\n', kEraseBelow);
}

// 0 for nothing shown.
int AnsiPainter::LastUsedRow() const {
  if (!shown_) return 0;
  const ScreenImage blank(shown_->Size());
  int row = shown_->Size().Rows;
  while (row > 0 && shown_->HasSameRow(blank, row)) --row;
  return row;
}

}  // namespace gorvan
