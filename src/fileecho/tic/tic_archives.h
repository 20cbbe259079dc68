// The archives in which links pack TICs, or TICs with their files.
#pragma once

#include <string>
#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

bool IsTicArchive(const GORVANcfg& setup, std::string_view name);

// Anyone may send one, so no member overwrites a file. An archive is erased when all its members lie in the directory.
void UnpackTicArchives(TicContext& context, const std::string& directory);

}  // namespace gorvan
