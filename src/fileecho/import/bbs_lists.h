// Making the BBS see an imported file, and no longer those that it replaces.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// Enters the file in the lists of a directory, and takes out of lists and directory the files that the TIC replaces.
//
// A `keep` above 0 also takes out the oldest versions of the file, down to that many with the new one. With -1 the
// entry goes to the end of the list, and not to its place in name order.
//
// False when a list that should have the file could not be written, which is logged. Nothing is erased then, and the
// import has to be done again.
[[nodiscard]] bool UpdateBbsFileLists(TicContext& context, const Arrival& arrival, const std::string& directory,
                                      const DirEntry& file, std::uint32_t crc, int keep);

// A stranger's mask is narrow enough to erase by.
bool IsSafeReplaceMask(std::string_view mask);

// The name with "?" for each digit.
std::string VersionMask(std::string_view name);

}  // namespace gorvan
