#pragma once

#include <string_view>

#include "shared/console.h"

namespace gorvan {

// GSETUP INDEX: rebuilds the index files, with a line for each. False when one could not be done, and when the setup
// file, which is only read, is missing or cannot be used.
[[nodiscard]] bool RunIndexCommand(Console& console, std::string_view systemDir);

}  // namespace gorvan
