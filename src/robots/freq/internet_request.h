// File requests that arrive by internet mail.
#pragma once

#include "robots/freq/freq_session.h"

namespace gorvan {

// Answers the request list that the internet layer wrote: the requester's e-mail address, then request lines. The
// requester is its node when one has that address. True when the list has been replaced by the response list; after
// false it still holds the stranger's text, and nothing may be sent from it.
bool ProcessInternetFileRequest(const FreqServices& services, const Path& list, const StoredNode& requester);

}  // namespace gorvan
