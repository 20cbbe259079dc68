#pragma once

#include <functional>
#include <string_view>

#include "update/conversions.h"

namespace gorvan {

enum class ConversionOutcome { Completed, NotFound, AlreadyUpdated, Corrupt, ShareViolation, TooManyBackups };

// Brings one record file to the current layout and keeps the old one under the first free backup name. Its index is
// left alone. `configDir` is put in front of every name just as it is. `onWriting` is called when the checks are
// passed.
//
// Every outcome but Completed changes nothing. Other failures throw IoError; after one, as after a crash, the old file
// is still under its name.
[[nodiscard]] ConversionOutcome ConvertRecordFile(const Conversion& conversion, std::string_view configDir,
                                                  const std::function<void()>& onWriting = {});

}  // namespace gorvan
