// The list of the report templates, in which they are created, edited, viewed and deleted.
#pragma once

#include <string>
#include <string_view>

#include "setup/setup_session.h"

namespace gorvan {

// Enter edits a template.
void ManageTemplates(SetupSession& session, int helpTopic = 0);

// Enter chooses one, and gives its name without the extension: empty for "(None)", `current` after Esc.
std::string ManageTemplates(SetupSession& session, std::string_view current, int helpTopic);

}  // namespace gorvan
