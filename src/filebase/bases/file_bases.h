// Which BBS packages keep their files in a base of their own.
#pragma once

#include <memory>

#include "filebase/area_list.h"

namespace gorvan {

bool HasFileBase(BbsPackage package);

// The area's part of its package's base. Null when it has none, or when one of its files cannot be opened.
std::unique_ptr<AreaList> OpenFileBase(const ListContext& context);

}  // namespace gorvan
