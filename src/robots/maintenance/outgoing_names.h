// Telling the kinds of mail and TIC files by their names, in any case.
#pragma once

#include <optional>
#include <string_view>

namespace gorvan {

// The weekday, 0 for Sunday, with whose first two letters an extension (given with its dot) begins.
std::optional<int> WeekdayOfExtension(std::string_view extension);
// The weekday of an ArcMail bundle, such as "0001005D.MO3"; nothing for any other name, "TUNE.MOD" included.
std::optional<int> BundleWeekday(std::string_view name);
// ".C" and two digits: an archive of TIC files.
bool IsPackageExtension(std::string_view extension);

}  // namespace gorvan
