// FTSCPROD.GVN: the names of the programs that make packets, by their product code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "shared/files/path.h"

namespace gorvan {

// The file is read at the first look-up.
class ProductNames {
 public:
  explicit ProductNames(Path file) : file_(std::move(file)) {}

  // "Unknown" for a code that the file has no name for, and when there is no file.
  std::string ProductName(std::uint8_t code);

 private:
  Path file_;
  std::optional<std::string> lines_;
};

}  // namespace gorvan
