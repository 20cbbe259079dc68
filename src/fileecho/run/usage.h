#pragma once

#include "shared/console.h"

namespace gorvan {

// Shows the commands and switches; at a terminal, one screenful at a time.
void ShowUsage(Console& console);

}  // namespace gorvan
