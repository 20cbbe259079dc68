// INTLOG.GVN: the encoded mails that were sent and are not yet forgotten, in the order of sending.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "msgbase/internet/transfer_mail.h"
#include "shared/files/file.h"

namespace gorvan::internet {

enum class InternetResultCode : std::uint8_t { irc_None, irc_Acknowledged, irc_Error, irc_TimeOut, irc_Resent };

struct InternetLogRecord {
  ShortString<12> CopyFile;  // in the folder of sent mail
  Le<std::uint32_t> SentTime;
  Le<std::uint16_t> ResendCount;
  Le<std::uint32_t> IdDate;
  Le<std::uint32_t> IdSerial;
  InternetResultCode LogState{};
  Le<std::uint32_t> StateTime;  // of the last answer or resend
  Bytes<512> Reserved{};

  MessageId Id() const { return {IdDate, IdSerial}; }
};
static_assert(sizeof(InternetLogRecord) == 544 && offsetof(InternetLogRecord, LogState) == 27);

class InternetLog {
 public:
  // May change the record, and says whether it stays.
  using Review = std::function<bool(InternetLogRecord&)>;

  InternetLog(std::string_view systemDir, const Clock& clock);

  IoResult Append(std::string_view copyFile, const MessageId& id);
  // An identifier that is not in the log changes nothing, and is no failure.
  IoResult SetInternetLogState(const MessageId& id, InternetResultCode state);
  // Puts the reviewed records in the log's place, and erases a log that they leave empty. Nothing is reviewed when the
  // new log cannot be begun.
  IoResult Rewrite(const Review& review);

  const std::string& FileName() const { return path_; }

 private:
  Result<File> OpenInternetLog() const;
  Result<std::optional<std::int64_t>> OffsetOf(const File& log, const MessageId& id);

  std::string path_;
  const Clock& clock_;
  // Where the records are, as far as the log has been read: the answers to a large file come by the thousand.
  std::unordered_map<std::uint64_t, std::int64_t> offsets_;
  std::int64_t indexedSize_ = 0;
};

}  // namespace gorvan::internet
