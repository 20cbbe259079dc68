/*
 * Writes the block of main log lines that opens the handling of one arrival, going through
 * TicContext::Say. A hatched file is announced as such and gets neither a sender line nor a cost
 * line. Replaces, Release and Cost are left out when they are empty or zero.
 */
#include "fileecho/tic/tic_log.h"

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

constexpr int kPathLevel = 8192;
constexpr std::size_t kDescriptionWidth = 74;

// Picks the long description when the echo's setting asks for it and the TIC has one, and the
// short one otherwise. The comparison relies on the order of DescSourceType: the values from
// LongDesc on choose the long text. Only the first line is shown, cut to fit.
std::string ShownDescription(const Arrival& arrival) {
  const bool showsLong = arrival.Echo.DescSource >= DescSourceType::LongDesc && !arrival.Tic.Ldesc.empty();
  return CutAtChar(showsLong ? arrival.Tic.Ldesc : arrival.Tic.Desc, '\r').substr(0, kDescriptionWidth);
}

}  // namespace

void LogTicHeader(const TicContext& context, const Arrival& arrival, std::string_view ticName,
                  std::span<const std::string> warnings, bool duplicate) {
  const TICrec& tic = arrival.Tic;
  context.Logger.Show("");
  context.Say('#', "");
  if (tic.Hatch) {
    context.Say('#', "Hatching new file");
  } else {
    context.Say('#', Concat("Processing ", ticName, " from ", AddressToStr(tic.From)));
    context.Say('#', Concat(" \xFA (", tic.Created.empty() ? "Unknown" : tic.Created, ")"));
  }
  context.Say('#', "Area " + tic.Area);
  context.Say('#', Concat("File ", tic.File, tic.CopyFileOnly ? " (only copying file)" : ""));
  context.Say('#', "Desc " + ShownDescription(arrival));
  // An echo that does not honour Replaces gets no line about it.
  if (!tic.Replaces.empty() && arrival.Echo.Has(EchoOption::HonourReplaces)) context.Say('#', "Rplc " + tic.Replaces);
  context.Say('#', "Crc  " + tic.Crc);
  for (const std::string& warning : warnings) context.Say('!', "Warn " + warning);
  if (tic.Release != 0) {
    const GVDateTime day = UnixSecondsToDate(tic.Release, context.Setup().UtcOffset);
    context.Say('#', "Rel  Release on " + FormatDate(day, "%dd%-%Mmm%-%yy%"));
  }
  for (const std::string& line : tic.Path) context.Say('#', "Path " + line, kPathLevel);
  if (duplicate) context.Say('#', "Msg  Warning handling duplicate file");
  if (!tic.Hatch && tic.Cost != 0) context.Say('#', "Cost Incoming: " + RealStr(tic.Cost));
}

}  // namespace gorvan
