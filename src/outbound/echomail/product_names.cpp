#include "outbound/echomail/product_names.h"

#include "shared/files/file.h"

namespace gorvan {
namespace {

// Each line is a length byte and the name, padded with NULs.
constexpr std::size_t kLineSize = 31;

}  // namespace

std::string ProductNames::ProductName(std::uint8_t code) {
  if (!lines_) lines_ = ReadWholeFile(file_).ValueOr({});
  const std::size_t start = code * kLineSize;
  if (start + 1 >= lines_->size()) return "Unknown";
  std::string_view name = std::string_view(*lines_).substr(start + 1, kLineSize - 1);
  name = name.substr(0, name.find('\0'));
  if (name.empty()) return "Unknown";
  return std::string(name);
}

}  // namespace gorvan
