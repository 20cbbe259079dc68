// What a run that was killed leaves in a TIC directory beside the files of the mailer, and how the next run settles it.
#pragma once

#include <string>
#include <string_view>

#include "fileecho/tic/tic_context.h"

namespace gorvan {

// While the file that a TIC announces takes its name back from a later variant ("A.ZIP" from "A.ZI1"), the older file
// has a second name of this run's, "A.ZI1-GVN4711.OLD", which it gives to the variant's name at the end.
Path ParkingNameFor(const Path& variant, int number);

// A temporary file or directory of this system, or an older file parked so, whether its run still goes or not.
bool IsOwnTemporary(std::string_view name);

// Gives parked files that killed runs left the names they were parked for, and erases their temporary files and
// directories; each is logged. Before anything else looks at the directory.
void SettleLeftBehind(TicContext& context, const std::string& directory);

}  // namespace gorvan
