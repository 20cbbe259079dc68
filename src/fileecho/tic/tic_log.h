#pragma once

#include <span>
#include <string>
#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// The block of log lines that opens the handling of a file. Its echo is all zero when it is not known.
void LogTicHeader(const TicContext& context, const Arrival& arrival, std::string_view ticName,
                  std::span<const std::string> warnings = {}, bool duplicate = false);

}  // namespace gorvan
