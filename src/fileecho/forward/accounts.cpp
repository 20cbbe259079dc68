/*
 * Works out what a file costs and turns its facts into records for reports, bills and statistics.
 * OutgoingCost joins the incoming cost with the echo's own charge, shares the sum out and rounds
 * it; the result reaches bills through the FileCost of a record, which is copied from the TIC.
 * AreaCounters gathers counts in memory with Count and adds them to the stored echoes in Save.
 * RecordAreaStatistics writes straight to the statistics file instead.
 */
#include "fileecho/forward/accounts.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "config/config.h"
#include "config/databases/gvn_statfile.h"
#include "fileecho/tic/tic_record.h"
#include "reports/notify/bill_file.h"
#include "reports/to_be_rep_rec.h"
#include "shared/files/file_operations.h"
#include "shared/kilobytes.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr double kKilo = 1024;

// Records have 32 bits for a size.
std::int32_t StoredSize(std::int64_t size) { return std::min<std::int64_t>(size, INT32_MAX); }

ToBeRepRec ReportRecord(const TICrec& tic, const FileMGRrec& echo, const FileFacts& file) {
  ToBeRepRec record;
  record.SetEcho(echo);
  record.FileName = file.Name;
  record.FileSize = StoredSize(file.Size);
  record.FileDate = static_cast<std::int32_t>(file.Time);
  record.FileFrom = tic.From;
  record.FileOrigin = tic.Origin;
  record.FileReplace = tic.Replaces;
  record.FileMagic = tic.Magic;
  record.FileCrc = HexToLong(tic.Crc);
  record.FileCost = tic.Cost;
  // The long description is used when the echo does not insist on the short one and the TIC has a
  // long one; otherwise the short one is.
  record.FileDesc = echo.DescSource != DescSourceType::ShortDesc && !tic.Ldesc.empty() ? tic.Ldesc : tic.Desc;
  return record;
}

}  // namespace

ToBeRepRec FileReportRecord(const TICrec& tic, const FileMGRrec& echo) {
  return ReportRecord(tic, echo, {tic.File, tic.Size, tic.FileDate});
}

ToBeRepRec ImportedFileRecord(const TICrec& tic, const FileMGRrec& echo, const FileFacts& imported) {
  ToBeRepRec record = ReportRecord(tic, echo, imported);
  if (!echo.Has(EchoOption::HonourMagic)) record.FileMagic = "";
  return record;
}

// Part of a unit is charged in proportion: at Per100KB and a UnitCost of 2, 512000 bytes are 500
// KB, or 5 units, and cost 10.
double EchoCost(const FileMGRrec& echo, std::int64_t size) {
  switch (echo.CostUnit) {
    case CostUnitType::Per100KB:
      return static_cast<double>(size) / kKilo / 100 * echo.UnitCost;
    case CostUnitType::Per1024KB:
      return static_cast<double>(size) / kKilo / kKilo * echo.UnitCost;
    case CostUnitType::PerFile:
      return echo.UnitCost;
  }
  return 0;
}

double RoundedCost(double cost) {
  // With the usual rounding mode 0.126 becomes 13 hundredths, so 0.13, while 0.004 becomes 0 and
  // is lifted to 0.01. A value that is not finite gives 0.
  const double hundredths = std::nearbyint(cost * 100);
  return cost == 0 || !std::isfinite(hundredths) ? 0 : std::max(hundredths, 1.0) / 100;
}

double OutgoingCost(const TICrec& tic, const FileMGRrec& echo, std::int64_t size, int sharers) {
  const double incoming = echo.KeepIncomingCost ? tic.Cost : 0;
  const double cost = incoming * (1 + echo.CostPercent / 100) + EchoCost(echo, size);
  // This system bears a share too, unless the file only passes through or was hatched here. An
  // incoming 1.00 raised by 100 percent, plus an echo cost of 1.00, makes 3.00: three sharers pay
  // 0.75 each, or 1.00 when there is no share of its own.
  const int ownShare = echo.Has(EchoOption::PassThru) || tic.Hatch ? 0 : 1;
  return RoundedCost(sharers > 0 ? cost / (sharers + ownShare) : cost);
}

IoResult AddBillEntry(Config& config, const netaddress& system, const ToBeRepRec& record) {
  return record.FileCost > 0 ? AppendBillEntry(config, system, record) : IoResult();
}

// The counters of the record wrap round, as they always have.
void AreaCounters::Count(const FileMGRrec& echo, std::int64_t size) {
  auto counted = std::find_if(counted_.begin(), counted_.end(),
                              [&](const Counted& each) { return EqualsNoCase(each.Tag, echo.Tag.View()); });
  if (counted == counted_.end()) counted = counted_.insert(counted_.end(), {.Tag = std::string(echo.Tag.View())});
  ++counted->Files;
  // A file that comes to 0 kilobytes counts as 1. The sum is kept in 16 bits, so 70000 KB in a new
  // counter is held as 4464.
  counted->KBytes += static_cast<std::uint16_t>(std::max<std::int64_t>(WholeKilobytes(size), 1));
}

std::vector<std::string> AreaCounters::Save(Config& config, const Clock& clock) {
  std::vector<std::string> unsaved;
  // The counts are taken out before anything is saved, so a second Save cannot add them twice.
  // Those of an echo that fails are dropped and only reported.
  for (const Counted& counted : std::exchange(counted_, {})) {
    const std::string action = "save fileecho " + counted.Tag;
    // The record is looked up again by its tag, so the counts go on top of what the config holds
    // now.
    std::optional<StoredEcho> echo = config.FindFileArea(counted.Tag);
    if (!echo) {
      unsaved.push_back(UnableText(action, IoResult(IoResult::kReadError)));
      continue;
    }
    echo->StatFiles += counted.Files;
    echo->StatKBytes += counted.KBytes;
    // The month is filled in only where none is set; the year is kept as two digits, 2031 as 31.
    if (echo->StatYear == 0 || echo->StatMonth == 0) {
      const GVDateTime today = NowDateTime(clock);
      echo->StatYear = today.Year % 100;
      echo->StatMonth = today.Month;
    }
    if (const IoResult saved = config.SaveCurrentFileArea(*echo); !saved) unsaved.push_back(UnableText(action, saved));
  }
  return unsaved;
}

IoResult RecordAreaStatistics(Config& config, const Clock& clock, const FileMGRrec& echo, const FileFacts& file,
                              const netaddress& sender, const ForwardList& list) {
  if (config.Setup().StatisticsSize == 0) return {};
  TStatFile statistics;
  if (IoResult opened = statistics.OpenOrCreate(config.SystemDir()); !opened) return opened;

  StatisticRecord record{.Tag = echo.Tag,
                         .Written = static_cast<std::int32_t>(clock.NowPacked()),
                         .FileName = ShortString<12>(file.Name),
                         .FileSize = StoredSize(file.Size),
                         .FileDate = static_cast<std::int32_t>(file.Time),
                         .From = sender};
  std::vector<netaddress> receivers;
  for (const ForwardEntry& entry : list) {
    // Only a link with both flags is left out; one with hold or crash alone is listed.
    const bool leftOut = entry.Flags.Has(LinkFlag::StatusHold) && entry.Flags.Has(LinkFlag::StatusCrash);
    if (!leftOut) receivers.push_back(entry.Address);
  }
  const IoResult appended = statistics.Append(record, receivers);
  // The file is closed even when the append failed, and the error of the append is then the one
  // returned.
  const IoResult closed = statistics.Close();
  return appended ? closed : appended;
}

}  // namespace gorvan
