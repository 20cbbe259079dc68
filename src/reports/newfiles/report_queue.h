// The files that wait for the next new-file report: toberep.gvn and its index toberep.idx, in the system directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "reports/to_be_rep_rec.h"
#include "shared/files/file.h"
#include "shared/log.h"
#include "shared/records/setup_record.h"

namespace gorvan {

class Config;

struct ToBeRepIDX {
  std::uint8_t Group = 0;
  Le<std::uint32_t> Offset;
};
static_assert(StoredRecord<ToBeRepIDX> && sizeof(ToBeRepIDX) == 5);

enum class Queueing {
  Queued,
  Excluded,  // by one of the setup's masks
  Refused,   // the queue is full or cannot be written
};

// False when one of the setup's exclusion masks matches.
bool IsReportableName(const GORVANcfg& setup, std::string_view name);

// Opens the queue for one file. True when it was queued.
bool AddToBeReported(const Config& config, Log& log, const ToBeRepRec& entry);

// The open queue. An empty one leaves no files behind. A file of it that cannot be opened, written, closed or erased is
// named in the log with the reason.
class ReportQueue {
 public:
  static constexpr std::size_t kCapacity = 8000;

  // When the files cannot be opened, the queue is empty and refuses every file.
  ReportQueue(const Config& config, Log& log);
  ReportQueue(const ReportQueue&) = delete;
  ReportQueue& operator=(const ReportQueue&) = delete;
  ~ReportQueue();

  Queueing AddToBeReported(const ToBeRepRec& entry);

  // In the order of queueing.
  std::vector<ToBeRepIDX> LoadToBeRepIndex() const;
  // Nothing for a damaged entry.
  std::optional<ToBeRepRec> ReadEntry(const ToBeRepIDX& place) const;

  // Also done by the destructor.
  IoResult CloseToBeRep();
  // Drops every entry and closes the queue.
  IoResult EraseToBeRep();

 private:
  bool OpenToBeRep();
  std::size_t Count() const;
  // Logs a failure.
  IoResult Checked(IoResult result, std::string_view action, const Path& path);

  const GORVANcfg& setup_;
  Log& log_;
  Path dataPath_;
  Path indexPath_;
  File data_;
  File index_;
};

}  // namespace gorvan
