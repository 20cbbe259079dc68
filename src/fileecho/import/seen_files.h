// An area's FILES.GVN, by which the scan for new files and the magic name HatchNew know the files that are not new.
#pragma once

#include <string>
#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Nothing happens in a directory that has no such database. A database that cannot be opened is logged.
void MarkAsSeen(TicContext& context, const std::string& directory, std::string_view fileName);

}  // namespace gorvan
