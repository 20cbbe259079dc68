#pragma once

#include "setup/setup_session.h"

namespace gorvan {

// Edits the masks of the files that new-file reports leave out, in the session's setup record, which the caller saves.
void EditReportExcludes(SetupSession& session);

}  // namespace gorvan
