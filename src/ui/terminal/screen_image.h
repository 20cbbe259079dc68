// What a text screen holds. Columns and rows count from 1.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace gorvan {

// A PC text attribute: the foreground in the low four bits, the background in the next three, and blinking.
using Colour = std::uint8_t;

inline constexpr Colour kPlainColour = 0x07;
inline constexpr Colour kShadowColour = 0x08;

// Black on the colour's background.
constexpr Colour BackgroundOf(Colour colour) { return colour & 0xF0; }

struct ScreenCell {
  char Character = ' ';  // of code page 437
  Colour Attribute = kPlainColour;
  bool operator==(const ScreenCell&) const = default;
};

struct ScreenSize {
  int Columns = 80;
  int Rows = 25;
  constexpr bool Holds(ScreenSize other) const { return Columns >= other.Columns && Rows >= other.Rows; }
  constexpr bool operator==(const ScreenSize&) const = default;
};

// What the screens need: the layout of 80x25, and the key line may take its last row.
inline constexpr ScreenSize kSmallestScreen{80, 24};

enum class CursorShape { Hidden, Underline, HalfBlock, Block };

struct ScreenCursor {
  int Column = 1;
  int Row = 1;
  CursorShape Shape = CursorShape::Underline;
  bool operator==(const ScreenCursor&) const = default;
};

class ScreenImage {
 public:
  explicit ScreenImage(ScreenSize size, ScreenCell fill = {}) : size_(size), cells_(size.Columns * size.Rows, fill) {}

  ScreenSize Size() const { return size_; }
  bool Holds(int column, int row) const {
    return column >= 1 && column <= size_.Columns && row >= 1 && row <= size_.Rows;
  }

  // For a place that the image holds.
  ScreenCell& At(int column, int row) { return cells_[IndexOf(column, row)]; }
  const ScreenCell& At(int column, int row) const { return cells_[IndexOf(column, row)]; }

  bool operator==(const ScreenImage& other) const { return cells_ == other.cells_; }

  // For an image of the same size.
  bool HasSameRow(const ScreenImage& other, int row) const { return HasSameRow(other, row, row); }
  // Its row and another's row there.
  bool HasSameRow(const ScreenImage& other, int row, int otherRow) const {
    return std::memcmp(&At(1, row), &other.At(1, otherRow), size_.Columns * sizeof(ScreenCell)) == 0;
  }

 private:
  std::size_t IndexOf(int column, int row) const { return (row - 1) * size_.Columns + column - 1; }

  ScreenSize size_;
  std::vector<ScreenCell> cells_;
};

}  // namespace gorvan
