// For the file layer itself.
#pragma once

#include "shared/files/io_result.h"
#include "shared/files/path.h"

namespace gorvan {

// The result for the errno of a failed call on a path. It tells a missing file from a missing directory.
IoResult LastErrorFor(const Path& path);

}  // namespace gorvan
