#pragma once

#include <string_view>

#include "shared/console.h"

namespace gorvan {

// GSETUP INDEX: rebuilds the index files, with a line for each. False when one could not be done. The setup file is
// only read, and need not be there.
[[nodiscard]] bool RunIndexCommand(Console& console, std::string_view systemDir);

}  // namespace gorvan
