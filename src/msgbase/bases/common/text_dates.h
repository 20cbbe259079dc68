// The dates of Hudson, GoldBase and PCBoard headers: MM-DD-YY and HH:MM.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "shared/time/date.h"

namespace gorvan {

std::string DateToText(const GVDateTime& date);
std::string TimeToText(const GVDateTime& date);

// Nothing unless the texts make a valid date and time; their separators may be anything. A year below the pivot lies
// after 2000.
std::optional<GVDateTime> TextToDateTime(std::string_view date, std::string_view time, int yearPivot);

}  // namespace gorvan
