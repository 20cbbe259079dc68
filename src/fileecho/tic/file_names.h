// Which names a file of a file echo may have.
#pragma once

#include <string_view>

namespace gorvan {

// A plain name without wildcards, which can neither leave its directory nor stand for another file.
bool IsEchoFileName(std::string_view name);

// One of the lists and marks that an area keeps beside its files, in any case. No such file is ever imported, hatched
// or erased.
bool IsAreaListName(std::string_view name);

}  // namespace gorvan
