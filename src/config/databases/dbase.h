// GORVAN.DAT: records of mixed kinds that are kept from one run to the next.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "shared/address.h"
#include "shared/fields.h"
#include "shared/files/io_result.h"
#include "shared/time/date.h"

namespace gorvan {

enum class RecTypes : std::uint8_t { Deleted, Uplink, TicArchive, RemovedEcho };

// An area that was requested from an uplink on behalf of a connected system.
struct UplinkDbaseRec {
  static constexpr RecTypes kType = RecTypes::Uplink;

  FileEchoTagStr Tag;
  netaddress Uplink;
  netaddress Requester;
  Le<std::int32_t> Time;  // a file time
  ShortString<55> Description;
  Le<std::uint16_t> ResendCount;
  Boolean IsMsgArea;
};
static_assert(sizeof(UplinkDbaseRec) == 120 && offsetof(UplinkDbaseRec, Requester) == 49 &&
              offsetof(UplinkDbaseRec, Time) == 57 && offsetof(UplinkDbaseRec, ResendCount) == 117);

// A package of TIC files and files that is being collected for a connected system.
struct TicArchiveDbaseRec {
  static constexpr RecTypes kType = RecTypes::TicArchive;
  static constexpr std::int32_t kNoAttachMessage = -1;

  netaddress Address;
  Le<std::uint32_t> PackageNumber;  // identifies the entry and names the package
  Le<std::int32_t> SizeKB;
  std::uint8_t Sequence = 0;       // below 100
  std::uint8_t Archiver = 0;       // from 1
  Le<std::int32_t> AttachMessage;  // the number of its file-attach netmail
  Le<std::uint32_t> QueueFlavours;
  Boolean WantsQueueEntry;  // one is to be written for it in the mailer's queue
};
static_assert(sizeof(TicArchiveDbaseRec) == 27 && offsetof(TicArchiveDbaseRec, Sequence) == 16 &&
              offsetof(TicArchiveDbaseRec, AttachMessage) == 18);

// A file echo that was removed and is not to be added again automatically for some days.
struct RemovedEchoDbaseRec {
  static constexpr RecTypes kType = RecTypes::RemovedEcho;

  FileEchoTagStr Tag;
  GVDateTime Removed;
};
static_assert(sizeof(RemovedEchoDbaseRec) == 53);

template <StoredRecord Record>
class DbaseCursor;

// The file is opened anew for each operation. When it cannot be, nothing is found and a change fails. A read that
// fails in the open file throws IoError; a write that fails is the failure, and an append is cut back.
class Dbase {
 public:
  explicit Dbase(std::string_view systemDir);

  // For a log line that names what could not be changed.
  const std::string& FileName() const { return fileName_; }

  //   for (auto request = dbase.DbaseFindFirst<UplinkDbaseRec>(); request; request.DbaseFindNext()) {
  //     if (request->Tag == tag) request.DbaseDeleteCurrent();
  //   }
  template <StoredRecord Record>
  DbaseCursor<Record> DbaseFindFirst() const {
    return DbaseCursor<Record>(*this);
  }

  // Makes the file when it is missing.
  template <StoredRecord Record>
  IoResult DbaseAppend(const Record& record) const {
    return Append(Record::kType, BytesOf(record)).In(Path::Exact(fileName_));
  }

  // Drops the deleted records and a damaged tail, and the file itself when nothing is left. After a failure the file is
  // as it was. No cursor may be used across it.
  bool DbasePack() const;

 private:
  template <StoredRecord Record>
  friend class DbaseCursor;

  // Fills `data` from the first record of that type and size at or after an offset, and gives that record's offset.
  std::optional<std::int64_t> ReadNextDbaseRecord(std::int64_t from, RecTypes type, std::span<char> data) const;
  static std::int64_t OffsetAfter(std::int64_t offset, std::size_t dataSize);
  IoResult Append(RecTypes type, std::string_view data) const;
  IoResult Rewrite(std::int64_t offset, std::string_view data) const;
  IoResult MarkDeleted(std::int64_t offset) const;
  // What a change of a cursor that stands on no record gives.
  IoResult NoRecord() const { return IoResult(IoResult::kReadError).In(Path::Exact(fileName_)); }

  std::string fileName_;
};

// A scan over the records of one type, with a copy of the one it stands on. Scans do not disturb each other, and they
// see what is appended meanwhile.
template <StoredRecord Record>
class DbaseCursor {
 public:
  explicit DbaseCursor(Dbase dbase) : dbase_(std::move(dbase)) { FindFrom(0); }

  // False once the scan has ended.
  explicit operator bool() const { return offset_.has_value(); }
  const Record& operator*() const { return record_; }
  const Record* operator->() const { return &record_; }

  bool DbaseFindNext() { return offset_ && FindFrom(Dbase::OffsetAfter(*offset_, sizeof(Record))); }

  IoResult DbaseDeleteCurrent() const { return offset_ ? dbase_.MarkDeleted(*offset_) : dbase_.NoRecord(); }
  IoResult DbaseUpdateCurrent(const Record& record) {
    if (!offset_) return dbase_.NoRecord();
    IoResult written = dbase_.Rewrite(*offset_, BytesOf(record));
    if (written) record_ = record;
    return written;
  }

 private:
  bool FindFrom(std::int64_t offset) {
    offset_ = dbase_.ReadNextDbaseRecord(offset, Record::kType, WritableBytesOf(record_));
    return offset_.has_value();
  }

  Dbase dbase_;
  std::optional<std::int64_t> offset_;
  Record record_{};
};

}  // namespace gorvan
