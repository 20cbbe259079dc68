// The texts that @COOKIE and @INCLUDE put between the lines of a template. Their macros are not expanded.
#pragma once

#include <optional>
#include <random>
#include <string>

#include "shared/files/text_file.h"

namespace gorvan::apl {

class InsertedText {
 public:
  // Both do nothing when the file cannot be used.

  // The file begins with a table of 32-bit values: their number, then the offset of each cookie. A cookie has CR
  // between its lines and ends at a character 255.
  void StartCookie(const Path& cookieFile, std::minstd_rand& random);
  void StartInclude(const Path& file);

  // With its CR; nothing when no text is being inserted.
  std::optional<std::string> NextLine();

 private:
  std::string cookie_;
  std::optional<TextReader> include_;
};

}  // namespace gorvan::apl
