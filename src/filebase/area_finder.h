#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"
#include "config/file_area_list.h"
#include "shared/text/strings.h"

namespace gorvan {

// Finds the BBS's area for a directory of this machine, which the BBS may spell quite differently.
class AreaFinder {
 public:
  explicit AreaFinder(Config& config) : config_(config) {}

  // The first such area of the compiled list.
  std::optional<FileAreaRecord> Find(std::string_view hostDirectory);

 private:
  Config& config_;
  // Positions in the compiled list. A directory that is made later may get another case than it has here.
  std::multimap<std::string, std::size_t, LessNoCase> byDirectory_;
};

}  // namespace gorvan
