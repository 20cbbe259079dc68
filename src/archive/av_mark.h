#pragma once

#include <string_view>

#include "shared/files/file.h"

namespace gorvan {

// Whether an archive carries an authenticity-verification mark. Its format is known by its archiver's extension: ZIP,
// ARJ, RAR and UC2 have such marks.
bool HasAvMark(File archive, std::string_view extension);

}  // namespace gorvan
