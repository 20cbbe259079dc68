// Setting refused TICs aside, and BADTICS.LOG.
#pragma once

#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

enum class Refusal { Bad, Duplicate };

// Logs the reason and moves the TIC, with the file that lies beside it, into the directory for such TICs; where a name
// is taken there, under a free one like it. Without such a directory it gets the extension BAD where it is; a TIC that
// cannot be moved stays a TIC where it is, for the next run to set aside. Either way its file stays beside it, and the
// clean-up of the inbound leaves it there. No file is ever overwritten.
void MoveBadTic(TicContext& context, const Path& ticFile, const TICrec& tic, Refusal refusal,
                std::string_view errorText);

}  // namespace gorvan
