// Fitting a value into a column, and keeping what does not fit for the @OVERFLOW lines.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gorvan::apl {

// The longest value of a macro.
inline constexpr std::size_t kValueLimit = 255;

// What @JUST, @CENTER or @COPY asks for.
struct Column {
  enum class Align { Left, Right, Centre, Copy };

  Align Is = Align::Copy;
  std::size_t Width = 0;
  char Fill = ' ';
  // For Copy: the characters in front of the column.
  std::size_t Skip = 0;
  // Cut at the width, not between words.
  bool Rigid = false;
};

class OverflowText {
 public:
  static constexpr std::size_t kMaxContinuations = 255;

  bool Empty() const { return text_.empty(); }
  void Clear();
  void SetLimit(std::size_t continuations) { limit_ = continuations; }

  // Gives the first line of a long text. When there is more, all of the text is kept, and is pending until it is known
  // how much of that line gets shown.
  std::string FirstLineOf(std::string_view text);
  void EndPending() { pending_ = false; }
  // For a value that is shown without a column.
  void ShowWhole(std::string_view value);

  // What the column shows of a value.
  std::string Fit(std::string_view value, const Column& column);
  // The next line, in the column that the text overflowed from.
  std::string NextContinuation();

 private:
  bool HoldsWholeOf(std::string_view value) const;
  void DropShown(std::size_t count, std::string_view value);

  std::string text_;
  Column column_;
  // Nothing has been taken off what FirstLineOf kept.
  bool whole_ = false;
  bool pending_ = false;
  std::size_t count_ = 0;
  std::size_t limit_ = kMaxContinuations;
};

}  // namespace gorvan::apl
