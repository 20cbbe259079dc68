#pragma once

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Hatches the new files of every entry of HATCH.GVN that runs today. A file whose hatch fails stays new.
void ProcessHatchManager(TicContext& context);

}  // namespace gorvan
