// The spool, where received parts wait for each other: INTSPOOL.GVN holds their bytes, INTSPOOL.IDX a record for each.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/internet/transfer_mail.h"
#include "shared/files/file.h"

namespace gorvan::internet {

struct InternetFileRecord {
  Boolean Used;  // it has gone into a file or netmail
  Le<std::uint32_t> Received;
  ShortString<255> FileName;
  Le<std::uint32_t> FileSize;
  Le<std::uint32_t> FileTime;  // a DOS stamp
  Le<std::uint32_t> FileCrc;
  netaddress OrigAddr;
  netaddress DestAddr;
  ShortString<255> Subject;
  ShortString<255> ToName;
  ShortString<255> FromName;
  ShortString<255> DateText;
  MsgAttributes Attribute;
  Le<std::uint16_t> PartNo;
  Le<std::uint16_t> PartCount;
  Bytes<4> Reserved{};
  InternetMessageType Kind{};
  Le<std::uint32_t> IdDate;
  Le<std::uint32_t> IdSerial;
  Le<std::int32_t> DataPos;
  Le<std::int32_t> DataLen;
};
static_assert(sizeof(InternetFileRecord) == 1340 && offsetof(InternetFileRecord, OrigAddr) == 273 &&
              offsetof(InternetFileRecord, Attribute) == 1313 && offsetof(InternetFileRecord, Kind) == 1323);

// The open spool of a folder. No other program gets at it meanwhile.
class SpoolFiles {
 public:
  // When either file is missing, both are begun anew.
  static Result<SpoolFiles> OpenInternetSpool(std::string_view folder);
  IoResult CloseInternetSpool();

  // On success the part is on the disk.
  IoResult AddSpoolPart(const gvSMTPobj& mail, FileTime now);

  Result<std::vector<InternetFileRecord>> ReadIndex() const;
  // The record leads to bytes that the data file has, and to no more than a part may hold.
  bool HasData(const InternetFileRecord& record) const;
  Result<std::string> ReadPart(const InternetFileRecord& record) const;
  IoResult MarkSpoolEntryDone(std::size_t recordNumber);

  // Leaves only these records, and no files at all when there are none. The spool is of no use afterwards. Whatever
  // fails or however the run ends, the next opening finds the old spool or the new one.
  IoResult Reduce(const std::vector<InternetFileRecord>& kept);

 private:
  SpoolFiles(File data, File index) : data_(std::move(data)), index_(std::move(index)), dataSize_(data_.Size()) {}

  IoResult WriteReduced(const std::vector<InternetFileRecord>& kept, const Path& dataPath, const Path& indexPath) const;

  File data_;
  File index_;
  std::int64_t dataSize_;
};

}  // namespace gorvan::internet
