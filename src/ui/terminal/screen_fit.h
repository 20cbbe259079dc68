// How a screen laid out for one size is shown on a terminal of another.
#pragma once

#include <vector>

#include "ui/terminal/screen_image.h"

namespace gorvan {

// Where each column and row of the image is on the terminal, from 1; 0 where it is left out. Index 0 is unused.
//
// The image is placed with its middle on the terminal's. On a terminal smaller than the image, rows and columns that
// only repeat the one before and the one after them are left out first, those farthest from the middle first, so that
// the frame, its key line and the windows stay in sight; what is still too much is cut off evenly at both sides.
struct ScreenFit {
  std::vector<int> ColumnAt;
  std::vector<int> RowAt;
  bool operator==(const ScreenFit&) const = default;
};

ScreenFit FitOf(const ScreenImage& image, ScreenSize terminal);

// A column or row of the image that may be left out on a smaller terminal.
bool RepeatsItsNeighbours(const ScreenImage& image, int column);
bool RowRepeatsItsNeighbours(const ScreenImage& image, int row);

// The image as a terminal of that size shows it, the cells that it does not cover blank.
ScreenImage Fitted(const ScreenImage& image, ScreenSize size);

}  // namespace gorvan
