/*
 * Keeps a log of fixed-size records in one file, which each operation opens exclusively for
 * itself. Append adds a record at the end, SetInternetLogState changes one in place, and Rewrite
 * filters them all into a new file. Between calls only offsets_ and indexedSize_ survive; they
 * hold as long as records keep their places, which Rewrite alone changes.
 */
#include "msgbase/internet/internet_log.h"

#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"

namespace gorvan::internet {
namespace {

constexpr std::int64_t kRecordSize = sizeof(InternetLogRecord);

// What a crash has left of a last record does not count.
std::int64_t EndOfRecords(const File& log) { return log.Size() / kRecordSize * kRecordSize; }

}  // namespace

InternetLog::InternetLog(std::string_view systemDir, const Clock& clock)
    : path_(JoinPath(systemDir, "INTLOG.GVN")), clock_(clock) {}

IoResult InternetLog::Append(std::string_view copyFile, const MessageId& id) {
  Result<File> log = OpenInternetLog();
  if (!log) return log.Error();
  InternetLogRecord record;
  record.CopyFile = copyFile;
  record.SentTime = record.StateTime = clock_.NowPacked();
  record.IdDate = id.IdDate;
  record.IdSerial = id.IdSerial;
  // Writing at the end of the whole records covers a torn one: in a file of 1100 bytes the new
  // record goes to 1088, not 1100, and later records stay aligned.
  const IoResult written = log->WriteRecordAt(EndOfRecords(*log), record);
  return written ? log->Close() : written;
}

IoResult InternetLog::SetInternetLogState(const MessageId& id, InternetResultCode state) {
  Result<File> log = OpenInternetLog();
  if (!log) return log.Error();
  const Result<std::optional<std::int64_t>> found = OffsetOf(*log, id);
  // When the search worked but found nothing, Error() carries no failure, so the caller sees
  // success.
  if (!found || !found->has_value()) return found.Error();

  const std::int64_t offset = found->value();
  InternetLogRecord record;
  if (IoResult read = log->ReadAt(offset, WritableBytesOf(record)); !read) return read;
  record.LogState = state;
  record.StateTime = clock_.NowPacked();
  const IoResult written = log->WriteRecordAt(offset, record);
  return written ? log->Close() : written;
}

IoResult InternetLog::Rewrite(const Review& review) {
  // Cleared before anything can fail, so that no old offset is used on a rewritten log; the next
  // search reads from the start again.
  offsets_.clear();
  indexedSize_ = 0;
  const Result<File> log = File::Open(path_, OpenMode::Exclusive);
  if (!log) return log.Error().IsMissing() ? IoResult() : log.Error();
  Result<Replacement> fresh = Replacement::Begin(log->Location(), Durability::Synced, ".GV2");
  if (!fresh) return fresh.Error();

  for (std::int64_t offset = 0, end = EndOfRecords(*log); offset < end; offset += kRecordSize) {
    InternetLogRecord record;
    // Leaving here skips the commit, so the old log stays in place even if some records were
    // already reviewed.
    if (IoResult read = log->ReadAt(offset, WritableBytesOf(record)); !read) return read;
    if (review(record)) fresh->Out().WriteRecord(record);
  }
  return fresh->Out().Written() == 0 ? EraseFileEx(log->Location()) : fresh->Commit();
}

Result<File> InternetLog::OpenInternetLog() const { return ResetFileEx(path_, OpenMode::Exclusive, IfMissing::Create); }

Result<std::optional<std::int64_t>> InternetLog::OffsetOf(const File& log, const MessageId& id) {
  // Reads only what was added since the last search. After a read error indexedSize_ still points
  // at the failed record, and the next search resumes there.
  for (const std::int64_t end = EndOfRecords(log); indexedSize_ < end; indexedSize_ += kRecordSize) {
    InternetLogRecord record;
    if (IoResult read = log.ReadAt(indexedSize_, WritableBytesOf(record)); !read) return read;
    // If an identifier occurs twice, the first record keeps it.
    offsets_.try_emplace(record.Id().Key(), indexedSize_);
  }
  const auto found = offsets_.find(id.Key());
  return found == offsets_.end() ? std::nullopt : std::optional(found->second);
}

}  // namespace gorvan::internet
