// The sample data of the template preview.
#pragma once

#include "reports/templates/template_writer.h"
#include "setup/templates/template_preview.h"

namespace gorvan {

// Writes the whole text of the engine's open template. The tables of file echoes and of nodes must be usable, and for a
// report the list of file areas open.
void WriteWithSamples(SetupSession& session, TemplateEngine& engine, TemplateWriter& writer, TemplateKind kind);

}  // namespace gorvan
