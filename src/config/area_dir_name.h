#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "config/config.h"

namespace gorvan {

// The DestDir for a new file echo, ending in a separator: the base directory as configured and, with `convert`, below
// it a directory that does not exist yet, named after the tag in 8.3 form. Nothing when that would not fit the field.
std::optional<std::string> UniqueAreaDirName(const Config& config, std::string_view baseDirectory, std::string_view tag,
                                             bool convert);

}  // namespace gorvan
