// What is recorded of a file: its cost, its entries in bills and reports, and its echo's statistics.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "config/stored.h"
#include "fileecho/forward/forward_list.h"
#include "shared/files/io_result.h"
#include "shared/time/clock.h"

namespace gorvan {

class Config;
struct TICrec;
struct ToBeRepRec;

struct FileFacts {
  std::string Name;
  std::int64_t Size = 0;
  FileTime Time = 0;
};

// The file as its TIC describes it, for an announcement or a banner.
ToBeRepRec FileReportRecord(const TICrec& tic, const FileMGRrec& echo);
// The file as it was imported, for a bill or the queue of the new-file reports.
ToBeRepRec ImportedFileRecord(const TICrec& tic, const FileMGRrec& echo, const FileFacts& imported);

// What the echo charges for a file of that size, before it is shared.
double EchoCost(const FileMGRrec& echo, std::int64_t size);
// In whole hundredths, and at least one unless it is 0.
double RoundedCost(double cost);

// The cost per system of a file that came in at `tic.Cost`, when that many systems share it.
double OutgoingCost(const TICrec& tic, const FileMGRrec& echo, std::int64_t size, int sharers);

// Adds the record to a system's bill. One that costs nothing is left out.
IoResult AddBillEntry(Config& config, const netaddress& system, const ToBeRepRec& record);

// The files that echoes have taken in, counted into their records together: a record is saved once for many files. A
// run killed before then loses the counts, never a file.
class AreaCounters {
 public:
  AreaCounters() = default;
  AreaCounters(const AreaCounters&) = delete;
  AreaCounters& operator=(const AreaCounters&) = delete;

  void Count(const FileMGRrec& echo, std::int64_t size);
  // Saves the echoes counted so far; for each that could not be saved, why, as "Unable to save fileecho TAG in ...".
  [[nodiscard]] std::vector<std::string> Save(Config& config, const Clock& clock);

 private:
  struct Counted {
    std::string Tag;
    std::uint16_t Files = 0;
    std::uint16_t KBytes = 0;
  };
  std::vector<Counted> counted_;
};

// Adds an imported file to STATFILE.GVN, when the setup keeps statistics.
IoResult RecordAreaStatistics(Config& config, const Clock& clock, const FileMGRrec& echo, const FileFacts& file,
                              const netaddress& sender, const ForwardList& list);

}  // namespace gorvan
