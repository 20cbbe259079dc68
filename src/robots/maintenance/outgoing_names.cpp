/*
 * Classifies names by pattern alone, without looking at any file: BundleWeekday tests the shape
 * and the hexadecimal name first and leaves the weekday to WeekdayOfExtension.
 */
#include "robots/maintenance/outgoing_names.h"

#include "shared/files/directory.h"
#include "shared/files/path.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {

std::optional<int> WeekdayOfExtension(std::string_view extension) {
  for (int day = 0; day < std::ssize(kDayNames); ++day) {
    // Only two letters after the dot count, so ".MO3" and ".MOD" both give 1.
    if (StartsWithNoCase(extension, Concat('.', kDayNames[day].substr(0, 2)))) return day;
  }
  return std::nullopt;
}

std::optional<int> BundleWeekday(std::string_view name) {
  const FileNameParts parts = SplitFileName(name);
  if (!MatchSearchMask("????????.???", name) || !IsHexStr(UpperStr(parts.Name))) return std::nullopt;
  return WeekdayOfExtension(parts.Extension);
}

bool IsPackageExtension(std::string_view extension) {
  return MatchSearchMask(".C??", extension) && IsDigitChar(extension[2]) && IsDigitChar(extension[3]);
}

}  // namespace gorvan
