#pragma once

#include "shared/console.h"

namespace gorvan {

// Shows the commands and switches; on a console that is the operator's terminal, one screenful at a time.
void ShowUsage(Console& console);

}  // namespace gorvan
