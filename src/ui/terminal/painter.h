#pragma once

#include <string>

#include "ui/terminal/screen_image.h"

namespace gorvan {

// Says which bytes bring a screen to one kind of output.
class Painter {
 public:
  virtual ~Painter() = default;

  // Takes the output over, at the start and after another program has had it, when it is of that size.
  virtual std::string Enter(ScreenSize output) = 0;
  virtual std::string Paint(const ScreenImage& image, const ScreenCursor& cursor) = 0;
  // The output has changed its size: the screen is painted again, whole.
  virtual std::string Resize(ScreenSize output) = 0;
  // The screen is complete and the program is about to ask for a key.
  virtual std::string Settle() = 0;
  // Hands the output back, either empty or with what was painted left on it.
  virtual std::string LeaveCleared() = 0;
  virtual std::string Leave() = 0;
};

}  // namespace gorvan
