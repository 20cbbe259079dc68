/*
 * Maps an image onto a terminal of another size, columns and rows each on their own. Placement
 * does the work for one direction and learns from a callback which places repeat their neighbours.
 * FitOf calls it for both directions, and Fitted copies the cells whose column and row both got a
 * place.
 */
#include "ui/terminal/screen_fit.h"

#include <algorithm>
#include <cstdlib>

namespace gorvan {
namespace {

bool ColumnsAlike(const ScreenImage& image, int one, int other) {
  for (int row = 1; row <= image.Size().Rows; ++row) {
    if (!(image.At(one, row) == image.At(other, row))) return false;
  }
  return true;
}

// Of a run of like ones, the first and the last stay, so that no word loses one of its double letters.
template <typename Repeats>
std::vector<int> Placement(int image, int terminal, Repeats repeats) {
  std::vector<bool> left(image + 1, false);
  if (terminal < image) {
    std::vector<int> spare;
    // The outermost places are never asked about, since the callback reads the neighbours on both
    // sides.
    for (int place = 2; place < image; ++place) {
      if (repeats(place)) spare.push_back(place);
    }
    // Twice the distance from the middle, to stay in whole numbers.
    const auto distance = [&](int place) { return std::abs(2 * place - image - 1); };
    // The sort is stable, so of two places equally far out the lower goes first: of 10, place 2
    // before place 9.
    std::stable_sort(spare.begin(), spare.end(), [&](int a, int b) { return distance(a) > distance(b); });
    spare.resize(std::min<std::size_t>(spare.size(), image - terminal));
    for (const int place : spare) left[place] = true;
  }
  const int kept = image - static_cast<int>(std::count(left.begin(), left.end(), true));
  std::vector<int> at(image + 1, 0);
  // Negative when too much is kept. With 80 kept on 70 it starts at -5, so place 6 is shown at 1,
  // place 75 at 70, and five are cut at each side. With 60 kept it starts at 5, which leaves a
  // margin.
  int shown = (terminal - kept) / 2;
  for (int place = 1; place <= image; ++place) {
    if (left[place]) continue;
    ++shown;
    if (shown >= 1 && shown <= terminal) at[place] = shown;
  }
  return at;
}

}  // namespace

bool RepeatsItsNeighbours(const ScreenImage& image, int column) {
  return ColumnsAlike(image, column - 1, column) && ColumnsAlike(image, column, column + 1);
}

bool RowRepeatsItsNeighbours(const ScreenImage& image, int row) {
  return image.HasSameRow(image, row - 1, row) && image.HasSameRow(image, row, row + 1);
}

ScreenFit FitOf(const ScreenImage& image, ScreenSize terminal) {
  const ScreenSize size = image.Size();
  return {Placement(size.Columns, terminal.Columns, [&](int column) { return RepeatsItsNeighbours(image, column); }),
          Placement(size.Rows, terminal.Rows, [&](int row) { return RowRepeatsItsNeighbours(image, row); })};
}

ScreenImage Fitted(const ScreenImage& image, ScreenSize size) {
  if (image.Size() == size) return image;
  const ScreenFit fit = FitOf(image, size);
  ScreenImage fitted(size);
  for (int row = 1; row <= image.Size().Rows; ++row) {
    if (fit.RowAt[row] == 0) continue;
    for (int column = 1; column <= image.Size().Columns; ++column) {
      if (fit.ColumnAt[column] != 0) fitted.At(fit.ColumnAt[column], fit.RowAt[row]) = image.At(column, row);
    }
  }
  return fitted;
}

}  // namespace gorvan
