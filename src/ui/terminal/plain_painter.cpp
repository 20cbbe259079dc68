/*
 * Paint writes nothing and only marks the rows that differ from the last image; Settle writes the
 * marked rows from the top, as they are by then, and clears the marks.
 */
#include "ui/terminal/plain_painter.h"

namespace gorvan {

std::string PlainPainter::Paint(const ScreenImage& image, const ScreenCursor&) {
  for (int row = 1; row <= image.Size().Rows; ++row) {
    if (!image_.HasSameRow(image, row)) drawn_[row - 1] = true;
  }
  image_ = image;
  return {};
}

std::string PlainPainter::Settle() {
  std::string out;
  for (int row = 1; row <= image_.Size().Rows; ++row) {
    if (drawn_[row - 1]) out += LineOf(row);
    drawn_[row - 1] = false;
  }
  return out;
}

// Nothing for a blank row.
std::string PlainPainter::LineOf(int row) const {
  std::string line;
  for (int column = 1; column <= image_.Size().Columns; ++column) {
    AppendGlyph(line, image_.At(column, row).Character, encoding_);
  }
  // On a blank row the search gives npos, and npos + 1 is 0, so everything is erased.
  line.erase(line.find_last_not_of(' ') + 1);
  return line.empty() ? line : line + '\n';
}

}  // namespace gorvan
