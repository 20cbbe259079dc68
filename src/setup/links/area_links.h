// The systems connected to an area, for the area's own form.
#pragma once

#include <cstddef>
#include <string_view>

#include "setup/links/link_form.h"
#include "setup/setup_session.h"

namespace gorvan {

// The list screen. A system that is linked but not configured can be added to the node manager on the spot. Links
// beyond the maximum are kept but not shown. The caller stores the area.
void EditAreaLinks(SetupSession& session, ExportArray& links, std::string_view title, int maxSystems, LinkKind kind,
                   int helpTopic);

// The addresses of the first `count` entries, as many as fit on four rows of 61 columns.
void ShowLinkSummary(SetupSession& session, const ExportArray& links, int column, int row, std::size_t count,
                     bool coloured);

}  // namespace gorvan
