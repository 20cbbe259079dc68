#pragma once

#include "filebase/adders/registry.h"

namespace gorvan {

// Makes a new file echo a file area of the BBS: in the package's own configuration and in the compiled file-area list.
// The outcome goes to the log only. For a BBS type without an auto-adder nothing happens.
//
// The echo's directory is in its configured spelling, with or without a final separator.
void AddAreaToBbs(Config& config, Log& log, const FileMGRrec& echo);

}  // namespace gorvan
