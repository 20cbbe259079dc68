#pragma once

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Runs the two magic names that need no TIC: HatchNew, for the files that have appeared in an echo's own directory, and
// PickUpFile, which sends the new files of any directory to the entry's systems.
void RunMagicPass(TicContext& context);

}  // namespace gorvan
