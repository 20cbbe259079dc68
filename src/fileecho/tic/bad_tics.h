// Setting refused TICs aside, and BADTICS.LOG.
#pragma once

#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

enum class Refusal { Bad, Duplicate };

// Logs the reason and moves the TIC, with the file that lies beside it, into the directory for such TICs. Without one,
// or when the move fails, the TIC gets the extension BAD where it is. No file is ever overwritten.
void MoveBadTic(TicContext& context, const Path& ticFile, const TICrec& tic, Refusal refusal,
                std::string_view errorText);

}  // namespace gorvan
