#pragma once

#include <string_view>

#include "shared/time/clock.h"

namespace gorvan {

// Tells the BBS of an imported file by a line in the UPLOAD.LOG of a directory. A failure is passed over in silence.
void WriteUploadLog(std::string_view directory, std::string_view fileName, const Clock& clock);

}  // namespace gorvan
