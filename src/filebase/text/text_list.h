#pragma once

#include <memory>
#include <string_view>

#include "filebase/area_list.h"
#include "filebase/text/list_cache.h"

namespace gorvan {

inline constexpr std::string_view kFilesBbs = "FILES.BBS";

// The list that the BBS names for the area. One in the package's own layout is made whenever it is missing.
// Null when it cannot be opened.
std::unique_ptr<AreaList> OpenNamedList(const ListContext& context, ListCache& cache);

// The directory's own FILES.BBS. Null when it cannot be opened.
std::unique_ptr<AreaList> OpenFilesBbs(const ListContext& context, ListCache& cache);

}  // namespace gorvan
