// The date text of FTS-0001: "21 Dec 26  05:13:08".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/time/date.h"

namespace gorvan {

// The 19 characters, in local time.
std::string FtsDateText(FileTime time);

// The readers below also take what else is met in practice: other numbers of blanks, a year in full, no seconds, and
// the standard's second form, "Mon  1 Jan 86 02:34". A year below 80 is 20xx. The text ends at a NUL.

// The moment; nothing unless both date and time can be read and exist.
std::optional<FileTime> ParseFtsDate(std::string_view text);
// The day, at midnight, whatever follows it; nothing when it cannot be read or does not exist.
std::optional<GVDateTime> FtsDateToDateTime(std::string_view text);
// The day of "DD MMM YY ..." lies more than `days` days before today; a year below 80 is 20YY. Never for 0 days, nor
// for a text that is not day, month and year each followed by a blank: what cannot be read is not too old.
bool FtsDateOlderThan(const GVDateTime& today, std::string_view text, int days);

}  // namespace gorvan
