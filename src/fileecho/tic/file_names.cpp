/*
 * Judges file names by their text alone, without looking at the disk.
 */
#include "fileecho/tic/file_names.h"

#include <algorithm>
#include <array>

#include "shared/files/path.h"
#include "shared/text/strings.h"

namespace gorvan {

bool IsEchoFileName(std::string_view name) {
  return IsPlainFileName(name) && name.find_first_of("*?") == std::string_view::npos;
}

bool IsAreaListName(std::string_view name) {
  // Whole names are compared, not patterns: "files.bbs" is on the list, "FILES.BB" is not. A
  // further list file that an area keeps must be entered here to be protected.
  constexpr auto kLists =
      std::to_array<std::string_view>({"FILES.BBS", ")(.ID", "FILES.TMP", "FILES.DAT", "FILES.IDX", "FILES.INX",
                                       "FILES.DMP", "FILES.BAK", "FILES.GVN", "DIR.BBS", "DESCRIPT.ION"});
  return std::any_of(kLists.begin(), kLists.end(), [name](std::string_view list) { return EqualsNoCase(list, name); });
}

}  // namespace gorvan
