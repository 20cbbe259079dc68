#pragma once

#include <string_view>

#include "setup/setup_session.h"

namespace gorvan {

// What a template is fed in its preview.
enum class TemplateKind {
  Notify,        // the configured file echoes, and the first node
  Announcement,  // one sample file, and the first node
  Report,        // files of the first BBS area that has any, and sample request errors
  Banner,        // one sample file
};

// Shows what a template of the template directory produces. The tables are closed again before the text is shown.
void PreviewTemplate(SetupSession& session, std::string_view name, TemplateKind kind);

}  // namespace gorvan
