#pragma once

#include <optional>

#include "shared/files/temp_names.h"
#include "ui/dialog_kit.h"

namespace gorvan {

// A new file in the kit's work directory, which is closed and erased when it goes. A failure is shown in a warning.
std::optional<TempFile> OpenTempWorkFile(DialogKit& kit, TempNames& names);

}  // namespace gorvan
