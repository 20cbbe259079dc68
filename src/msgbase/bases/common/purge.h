// The rules by which a pack drops messages that are not deleted.
#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "msgbase/bases/common/base_result.h"
#include "shared/time/date.h"

namespace gorvan {

// A limit of 0 is none.
struct PackOptions {
  std::uint16_t MaxAgeDays = 0;
  std::uint16_t MaxMsgs = 0;
  bool KeepBackups = false;
};

enum class Numbering { Keep, Renumber };

// A message is too old once its age in whole days is above the limit.
class AgeLimit {
 public:
  AgeLimit(std::uint16_t days, const Clock& clock)
      : days_(days), now_(clock.NowPacked()), localNow_(DateToUnixSeconds(NowDateTime(clock))) {}

  bool IsExceededSince(FileTime time) const { return IsExceededBy(now_ - time); }
  // A message without a date never is too old.
  bool IsExceededSince(const std::optional<GVDateTime>& date) const {
    return date && IsExceededBy(localNow_ - DateToUnixSeconds(*date));
  }

 private:
  bool IsExceededBy(std::int64_t seconds) const { return days_ > 0 && seconds / kSecondsPerDay > days_; }

  std::uint16_t days_;
  FileTime now_;
  std::int64_t localNow_;
};

// A message that is not deleted, as a pack or reindex notes it on its first pass.
struct LiveMessage {
  // A record number or an offset, as the format goes.
  std::int64_t Position = 0;
  std::int64_t Number = 0;
  bool TooOld = false;
};

// Drops all but the last `maxMsgs` messages, and of those the ones that are too old. Gives how many went.
inline std::int64_t Purge(std::vector<LiveMessage>& messages, std::uint16_t maxMsgs) {
  const std::int64_t before = std::ssize(messages);
  if (maxMsgs > 0 && before > maxMsgs) messages.erase(messages.begin(), messages.end() - maxMsgs);
  std::erase_if(messages, [](const LiveMessage& message) { return message.TooOld; });
  return before - std::ssize(messages);
}

// The outcome of packing a base whose headers are records of one size.
struct HeaderPackStats {
  BaseResult Outcome;
  std::int64_t HeaderCount = 0;
  std::int64_t KeptCount = 0;
  std::int64_t PurgedCount = 0;
  std::int64_t DeletedCount = 0;
  std::int64_t BytesBefore = 0;
  std::int64_t BytesAfter = 0;
};

// Purge, for the live ones among that many headers.
inline HeaderPackStats PurgeHeaders(std::vector<LiveMessage>& messages, std::int64_t headerCount,
                                    std::uint16_t maxMsgs) {
  HeaderPackStats stats{.HeaderCount = headerCount, .DeletedCount = headerCount - std::ssize(messages)};
  stats.PurgedCount = Purge(messages, maxMsgs);
  stats.KeptCount = std::ssize(messages);
  return stats;
}

}  // namespace gorvan
