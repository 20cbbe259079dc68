// Editing one line of text, or one number, in its place on the screen.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/dialog_kit.h"

namespace gorvan {

// Where an edit happens and what ends it.
struct EditPlace {
  int Column = 1;
  int Row = 1;
  // Any keys. Esc always ends an edit, though on a changed text it first brings the old text back. Where an extended
  // key is among them its control key stands for it too: Ctrl-E and Ctrl-X for Up and Down, Ctrl-Q for F9, and so on.
  KeySet Terminators{Key::Enter};
  // A character typed as the first key replaces the whole text.
  bool TypeOver = true;
};

struct LineFormat {
  int MaxLength = 0;
  // MaxLength characters (see picture.h), or empty for any text.
  std::string Picture;
  // On the screen; 0 for MaxLength. A longer text scrolls.
  int Width = 0;
};

template <typename T>
struct Edited {
  // As it stood at the end, whatever the key.
  T Value{};
  Key LastKey{};

  // The user does not want the value.
  bool Abandoned() const { return LastKey == Key::Esc || LastKey == Key::F9; }
};

// Throws FatalError for a picture of the wrong length.
Edited<std::string> EditPicture(DialogKit& kit, std::string_view text, const EditPlace& place,
                                const LineFormat& format);

struct NumberFormat {
  int Digits = 0;  // before the point
  int Decimals = 0;
  double Min = 0;
  double Max = 0;
};

// A number out of range becomes the maximum and is offered again. Throws FatalError for 0 digits. In number_editor.cpp.
Edited<double> EditNumber(DialogKit& kit, double value, const EditPlace& place, const NumberFormat& format);

// The field has as many digits as the maximum.
Edited<std::int64_t> EditLongInt(DialogKit& kit, std::int64_t value, const EditPlace& place, std::int64_t min,
                                 std::int64_t max);

}  // namespace gorvan
