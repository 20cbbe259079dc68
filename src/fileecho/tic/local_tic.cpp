/*
 * Builds the TIC record for a file that is hatched here, and supplies the helpers around it:
 * macros in the description, the check of the weekday, and the value that vouches for a hatch.
 * They share no state; what they give depends on their arguments, the file and the clock.
 */
#include "fileecho/tic/local_tic.h"

#include <algorithm>

#include "shared/crc32.h"
#include "shared/files/file_crc.h"
#include "shared/records/setup_record.h"
#include "shared/text/long_text.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {

TICrec PrepareHatchTic(const DirEntry& file, std::string_view area, std::string_view description,
                       const netaddress& mainAddress, Clock& clock) {
  TICrec tic;
  tic.Area = UpperStr(area);
  tic.Hatch = true;
  tic.Pth = file.Location.Directory();
  tic.Origin = mainAddress;
  tic.From = mainAddress;
  tic.File = file.Name;
  tic.Desc = ShortDescOf(description);
  if (description.size() > tic.Desc.size()) tic.Ldesc = description.substr(0, kDescriptionLimit);
  tic.Crc = HexLong(FileCrc32(file.Location, clock));
  tic.FileDate = file.Time;
  tic.Size = file.Size;
  return tic;
}

std::string ExpandDescriptionMacros(std::string_view description, const DirEntry& file) {
  const std::string dated = ReplaceTextNoCase(description, "%D", IntStr(DayOfYear(file.Time)));
  std::string text;
  for (std::string_view rest = dated; !rest.empty();) {
    const char c = rest.front();
    rest.remove_prefix(1);
    // Digits are looked for only after a '%'. When the rest is all digits, npos makes substr take
    // the whole of it.
    const std::string_view digits = rest.substr(0, c == '%' ? rest.find_first_not_of("0123456789") : 0);
    const std::size_t position = ParseNumber<std::size_t>(digits).value_or(0);
    // Positions count from 1. For "AB.ZIP", "%2" gives "B", while "%0" and "%9" are out of range
    // and stay in the text as written.
    const bool isMacro = position >= 1 && position <= file.Name.size();
    text += isMacro ? file.Name[position - 1] : c;
    if (isMacro) rest.remove_prefix(digits.size());
  }
  // Cut after the expansion, because "%D" can grow to three digits.
  return text.substr(0, kDescriptionLimit);
}

bool DayAllowed(RunDays days, const Clock& clock) { return RunsOn(days, TodayWeekDay(clock)); }

// The same settings give the same value in a later run, while a change to the stamp or to one of
// these five paths gives another, which a TIC hatched before the change no longer matches.
std::uint32_t HatchCheckValue(const GORVANcfg& setup) {
  Crc32 value;
  value.Add(BytesOf(setup.CreatedStamp));
  for (const auto* directory :
       {&setup.InboundPath, &setup.OutboundPath, &setup.NetmailPath, &setup.QueuePath, &setup.TicPath}) {
    value.Add(directory->View());
  }
  return std::max<std::uint32_t>(value.Value(), 1);
}

}  // namespace gorvan
