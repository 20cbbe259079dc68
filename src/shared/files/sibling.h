// For the file layer itself.
#pragma once

#include <string_view>

#include "shared/files/io_result.h"
#include "shared/files/path.h"
#include "shared/text/concat.h"

namespace gorvan {

inline constexpr std::string_view kTemporaryExtension = ".$$$";

// Offers `claim` temporary names beside a file until it takes one or fails for another reason than a taken name:
// NAME.$$$, NAME.1.$$$, NAME.2.$$$ and so on. A file left under such a name may be all that remains of something, so it
// is passed over and not reused.
template <typename Claim>
Result<Path> ClaimSiblingName(const Path& file, std::string_view extension, Claim claim) {
  constexpr std::size_t kLongestStem = 200;
  const std::string name = file.Name();
  const std::string stem = file.Directory() + name.substr(0, std::min(name.rfind('.'), kLongestStem));
  for (int number = 0;; ++number) {
    Path sibling = Path::Exact(number == 0 ? Concat(stem, extension) : Concat(stem, '.', number, extension));
    if (sibling == file) continue;
    const IoResult claimed = claim(sibling);
    if (claimed) return sibling;
    if (!claimed.IsNameTaken()) return claimed;
  }
}

}  // namespace gorvan
