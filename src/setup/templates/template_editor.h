#pragma once

#include "setup/setup_session.h"
#include "shared/files/path.h"

namespace gorvan {

enum class EditorChoice {
  Configured,  // the setup's external editor when it has one
  Internal,
};

// Edits a text file, which need not exist, on the whole screen. The internal editor writes it only when the operator
// saves, with LF line ends, and then replaces it whole or not at all.
void EditFile(SetupSession& session, const Path& file, EditorChoice choice = EditorChoice::Configured);

}  // namespace gorvan
