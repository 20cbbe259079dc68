// The forms that dates take in file lists and file bases.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/time/clock.h"

namespace gorvan {

// Month, day and year in two digits each: "03-05-24".
std::string DateText(FileTime date, char separator);

// The text has exactly the form of DateText, with "-" or "/".
bool LooksLikeDateText(std::string_view text);

// Midnight of a DateText with any separator and a year of two or four digits. Nothing when one of the three is not a
// number, and 0 for a day that does not exist.
std::optional<FileTime> ParseDateText(std::string_view text);

// 0 for an earlier date.
int DaysSince1985(FileTime date);

}  // namespace gorvan
