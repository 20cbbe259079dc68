// FrontDoor's file queue, FILQUEUE.FD. Directories end in "/".
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "outbound/mailers/attachment.h"
#include "outbound/mailers/busy_flag.h"
#include "shared/address.h"
#include "shared/files/file.h"

namespace gorvan {

enum class QueueFlag : std::uint32_t {
  KillFile = 0x00000002,  // after sending
  Hold = 0x00100000,
  Crash = 0x00200000,
  Immediate = 0x00400000,
  IsFile = 0x04000000,  // as opposed to a request or a poll
  Deleted = 0x80000000,
};

// A record as it was read.
struct stq_record {
  OptionBits<QueueFlag> Flags;
  std::string Address;
  std::string FileName;
  std::int64_t Position = 0;
};

// The open queue. Reading and deleting take no lock.
class FileQueue {
 public:
  // A queue that is missing or empty gets its header.
  static std::optional<FileQueue> OpenFileQueue(std::string_view directory, const Clock& clock);

  // Where it lies.
  static Path QueueFile(std::string_view directory);

  // Appends a record for each file, all or none, under FILQUEUE.LCK, for which it waits up to 30 seconds: a lock that
  // stays IsInUse. A path that is longer than a record can hold fails as one that is not found, and a damaged queue as
  // one that cannot be read.
  static IoResult StqAddEntry(std::string_view directory, const netaddress& address, std::span<const Attachment> files,
                              FlavourTypeSet flavours, Clock& clock, RunFlags& runFlags);

  // The next record that is not deleted; nothing at the end, or where the rest cannot be made out.
  std::optional<stq_record> ReadFileQueueEntry();
  // Reading has met damage, so there may be files in the queue that it did not tell of.
  bool IsDamaged() const { return damaged_; }

  IoResult DeleteFileQueueEntry(const stq_record& record);
  // For whoever has deleted.
  IoResult CloseFileQueue() { return file_.Close(); }

 private:
  explicit FileQueue(File file);

  static Result<FileQueue> Open(std::string_view directory, const Clock& clock);

  std::optional<std::string> ReadRecordBytes();

  File file_;
  std::int64_t position_;
  bool damaged_ = false;
};

}  // namespace gorvan
