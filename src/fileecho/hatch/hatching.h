// What the hatch manager and the magic name HatchNew have in common.
#pragma once

#include <string_view>

#include "fileecho/import/magic_actions.h"

namespace gorvan {

// The name can stand in a TIC and is not that of an area's list. One that cannot is logged.
bool CanBeHatched(const TicContext& context, const DirEntry& file);

// The file's description in the list of its directory, or in the file base when the echo uses that.
std::string ListedDescription(TicContext& context, const DirEntry& file, const FileMGRrec& echo);
// Takes it out of there. That waits until the file is hatched, so that a second try would still find it.
void DropListEntry(TicContext& context, const DirEntry& file, const FileMGRrec& echo);

// Logs the header, imports the file and erases it where it is spent. A failure is logged.
[[nodiscard]] ImportOutcome HatchFile(TicContext& context, Arrival& arrival, const ArrivalOptions& options,
                                      bool duplicate = false);

}  // namespace gorvan
