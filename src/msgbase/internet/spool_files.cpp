#include "msgbase/internet/spool_files.h"

#include <limits>
#include <tuple>

#include "shared/files/file_operations.h"
#include "shared/files/text_file.h"

namespace gorvan::internet {
namespace {

constexpr std::int64_t kRecordSize = sizeof(InternetFileRecord);

// The two files must change together, but are renamed one by one. So the new data file is made first, renamed first and
// erased last: a new index that is found alone belongs to a data file that is already in place.
Path NewDataIn(std::string_view folder) { return Path::Exact(folder, "SDATA.TMP"); }
Path NewIndexIn(std::string_view folder) { return Path::Exact(folder, "SIDX.TMP"); }

IoResult SettlePurge(std::string_view folder, const Path& index) {
  const Path newData = NewDataIn(folder);
  const Path newIndex = NewIndexIn(folder);
  if (!NameExists(newData)) return NameExists(newIndex) ? RenameReplacing(newIndex, index) : IoResult();
  const IoResult erased = EraseFileEx(newIndex);
  return erased || erased.IsMissing() ? EraseFileEx(newData) : erased;
}

IoResult SyncAndClose(TextWriter& out) {
  IoResult result = out.Flush();
  if (result) result = out.Flushed().Sync();
  return result ? out.Close() : result;
}

IoResult WriteDurably(File& file, std::int64_t offset, std::string_view bytes) {
  IoResult result = file.WriteAt(offset, bytes);
  if (result) result = file.Sync();
  if (!result) std::ignore = file.Truncate(offset);
  return result;
}

InternetFileRecord RecordOf(const gvSMTPobj& mail) {
  InternetFileRecord record;
  record.FileName = mail.XferFileName;
  record.FileSize = mail.XferFileSize;
  record.FileTime = mail.XferFileTime;
  record.FileCrc = mail.XferFileCrc;
  record.OrigAddr = mail.MsgOrig;
  record.DestAddr = mail.MsgDest;
  record.Subject = mail.MsgSubj;
  record.ToName = mail.MsgTo;
  record.FromName = mail.MsgFrom;
  record.DateText = mail.MsgDate;
  record.Attribute = mail.MsgFlags;
  record.PartNo = mail.PartNo;
  record.PartCount = mail.PartCount;
  record.Kind = mail.MsgType;
  record.IdDate = mail.Id.IdDate;
  record.IdSerial = mail.Id.IdSerial;
  record.DataLen = mail.PartData.size();
  return record;
}

}  // namespace

Result<SpoolFiles> SpoolFiles::OpenInternetSpool(std::string_view folder) {
  const Path dataPath = JoinPath(folder, "INTSPOOL.GVN");
  const Path indexPath = JoinPath(folder, "INTSPOOL.IDX");
  if (IoResult settled = SettlePurge(folder, indexPath); !settled) return settled;

  const bool whole = NameExists(dataPath) && NameExists(indexPath);
  const auto open = [&](const Path& path) {
    return whole ? File::Open(path, OpenMode::Exclusive) : RewriteFileEx(path, OpenMode::Exclusive);
  };
  Result<File> index = open(indexPath);
  if (!index) return index.Error();
  Result<File> data = open(dataPath);
  if (!data) return data.Error();
  return SpoolFiles(std::move(*data), std::move(*index));
}

IoResult SpoolFiles::CloseInternetSpool() {
  const IoResult closed = data_.Close();
  return closed ? index_.Close() : closed;
}

IoResult SpoolFiles::AddSpoolPart(const gvSMTPobj& mail, FileTime now) {
  const std::int64_t newSize = dataSize_ + std::ssize(mail.PartData);
  if (newSize > std::numeric_limits<std::int32_t>::max()) return IoResult(IoResult::kWriteError);
  InternetFileRecord record = RecordOf(mail);
  record.Received = now;
  record.DataPos = dataSize_;

  if (IoResult written = WriteDurably(data_, dataSize_, mail.PartData); !written) return written;
  dataSize_ = newSize;
  // What a crash has left of a last record is written over.
  return WriteDurably(index_, index_.Size() / kRecordSize * kRecordSize, BytesOf(record));
}

Result<std::vector<InternetFileRecord>> SpoolFiles::ReadIndex() const {
  std::vector<InternetFileRecord> records(index_.Size() / kRecordSize);
  if (IoResult read = index_.ReadAt(0, WritableBytesOfAll(records)); !read) return read;
  return records;
}

bool SpoolFiles::HasData(const InternetFileRecord& record) const {
  const std::int64_t length = record.DataLen;
  return record.DataPos >= 0 && length >= 0 && length <= std::int64_t{kMostPartBytes} &&
         record.DataPos + length <= dataSize_;
}

Result<std::string> SpoolFiles::ReadPart(const InternetFileRecord& record) const {
  if (!HasData(record)) return IoResult(IoResult::kReadError);
  std::string bytes(record.DataLen, '\0');
  if (IoResult read = data_.ReadAt(record.DataPos, bytes); !read) return read;
  return bytes;
}

IoResult SpoolFiles::MarkSpoolEntryDone(std::size_t recordNumber) {
  return index_.WriteRecordAt(recordNumber * kRecordSize + offsetof(InternetFileRecord, Used), Boolean(true));
}

IoResult SpoolFiles::Reduce(const std::vector<InternetFileRecord>& kept) {
  if (kept.empty()) {
    const IoResult erased = EraseFileEx(index_.Location());
    return erased ? EraseFileEx(data_.Location()) : erased;
  }
  const std::string folder = index_.Location().Directory();
  IoResult result = WriteReduced(kept, NewDataIn(folder), NewIndexIn(folder));
  if (result) result = RenameReplacing(NewDataIn(folder), data_.Location());
  const IoResult settled = SettlePurge(folder, index_.Location());
  return result ? settled : result;
}

IoResult SpoolFiles::WriteReduced(const std::vector<InternetFileRecord>& kept, const Path& dataPath,
                                  const Path& indexPath) const {
  Result<TextWriter> data = RewriteTextEx(dataPath);
  if (!data) return data.Error();
  Result<TextWriter> index = RewriteTextEx(indexPath);
  if (!index) return index.Error();
  for (InternetFileRecord record : kept) {
    const Result<std::string> bytes = ReadPart(record);
    if (!bytes) return bytes.Error();
    record.DataPos = data->Written();
    data->Write(*bytes);
    index->WriteRecord(record);
  }
  const IoResult closed = SyncAndClose(*data);
  return closed ? SyncAndClose(*index) : closed;
}

}  // namespace gorvan::internet
