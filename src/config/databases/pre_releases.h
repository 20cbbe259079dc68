// RELEASE.GVN: the files that wait, with their TICs, in the queue directory until their release date.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "shared/fields.h"
#include "shared/log.h"

namespace gorvan {

struct PreReleaseRecord {
  ShortString<255> FileName;
  FileEchoTagStr Tag;
  ShortString<12> TicName;
  Le<std::int32_t> ReleaseTime;  // counted as NowUnixSeconds counts
  Boolean Deleted;               // released: the next save drops it
};
static_assert(sizeof(PreReleaseRecord) == 315 && offsetof(PreReleaseRecord, TicName) == 297 &&
              offsetof(PreReleaseRecord, ReleaseTime) == 310);

// A file that has come too early.
struct PreReleaseArrival {
  Path File;
  Path Tic;
  std::string Tag;
  std::int32_t ReleaseTime = 0;
  double Cost = 0;  // unless 0, a Cost line is added to the waiting TIC
};

// A read or write that fails in an open file throws IoError.
class PreReleases {
 public:
  static constexpr std::size_t kMaxEntries = 1024;

  // `utcOffset` is the setup's, in hours.
  PreReleases(std::string_view systemDir, std::string_view queueDir, Log& log, int utcOffset);

  // Enters the file and copies it and its TIC into the queue directory: all of that or, giving nothing, none of it. The
  // caller erases what came once the pre-release systems are served. The file replaces one of its name in any case, and
  // the entry has the name that it has there. The TIC gets another name when its own is too long or taken.
  [[nodiscard]] std::optional<PreReleaseRecord> AddPreRelease(const PreReleaseArrival& arrival);

  // Reads the list anew. False when the file exists but cannot be opened: the list is then empty though files may be
  // waiting, and it is not saved.
  bool LoadPreReleases();
  // The list, loaded on first use. An add puts its entry at the end, which leaves references (not iterators) valid.
  std::deque<PreReleaseRecord>& Entries();
  // Writes the list without the entries that are deleted or more than two days overdue, and lets go of it. After a
  // failure file and list are as they were.
  [[nodiscard]] bool SavePreReleases();

  // The start of today: this clock moves in whole days.
  std::int64_t NowUnixSeconds() const;
  bool TimeReached(std::int64_t time) const { return NowUnixSeconds() >= time; }

 private:
  std::string QueueNameFor(const Path& tic) const;

  std::string fileName_;
  std::string queueDir_;
  Log& log_;
  int utcOffset_;
  std::deque<PreReleaseRecord> entries_;
  bool loaded_ = false;
};

}  // namespace gorvan
