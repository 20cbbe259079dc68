/*
 * Keeps a binary queue of files to send: a header of 1024 bytes, then records of varying length,
 * each with a fixed part and two counted texts. Adding builds the records in memory, takes the
 * lock file, opens the queue and appends them in one write. Reading steps from record to record by
 * their length words and notes damage where a record does not fit. Deleting marks a record in
 * place at the position that reading gave it, so no record ever moves.
 */
#include "outbound/mailers/file_queue.h"

#include <cstddef>
#include <limits>

#include "outbound/mailers/busy_flag.h"
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr std::string_view kQueueName = "FILQUEUE.FD";
constexpr std::string_view kLockName = "FILQUEUE.LCK";
// With a wait of one second after each attempt, a busy lock is given up after about half a minute.
constexpr int kLockAttempts = 30;

struct stq_header {
  NulString<22> Signature;
  Le<std::uint16_t> Version;
  Le<std::uint32_t> Created;
  Bytes<996> Reserved{};
};
// The size is also where the first record begins, so the layout must not shift.
static_assert(sizeof(stq_header) == 1024);

// These 21 characters leave one byte of the 22 in the header for the closing NUL.
constexpr std::string_view kSignature = "FrontDoor File Queue\x1A";
constexpr std::uint16_t kVersion = 0x0100;

// The address and the path follow it, each after its length byte.
struct stq_record_hdr {
  Le<std::uint16_t> Length;  // of all that follows this word
  Le<std::uint32_t> Added;
  OptionBits<QueueFlag> Flags;
  Le<std::uint32_t> Reserved;
};
static_assert(sizeof(stq_record_hdr) == 14);

constexpr std::size_t kLengthWord = sizeof(stq_record_hdr::Length);
constexpr std::size_t kShortestLength = sizeof(stq_record_hdr) - kLengthWord;
// The reader's upper limit. Two texts of 255 characters with their length bytes make 12 + 256 +
// 256 = 524, which stays within it.
constexpr std::size_t kLongestLength = 529;
constexpr std::size_t kLongestText = std::numeric_limits<std::uint8_t>::max();

// The text must not exceed kLongestText, or its length would be cut to the low byte and the reader
// would split the record wrongly.
std::string Counted(std::string_view text) { return Concat(static_cast<char>(text.size()), text); }

std::optional<std::string> TakeCounted(std::string_view& bytes) {
  if (bytes.empty()) return std::nullopt;
  const std::size_t length = static_cast<std::uint8_t>(bytes.front());
  // The length byte itself is part of the view, so a text of 3 characters needs at least 4 bytes.
  // On failure the view is left as it was.
  if (length >= bytes.size()) return std::nullopt;
  std::string text(bytes.substr(1, length));
  bytes.remove_prefix(1 + length);
  return text;
}

std::string HeaderBytes(FileTime now) {
  stq_header header{.Version = kVersion, .Created = static_cast<std::uint32_t>(now)};
  header.Signature = kSignature;
  return std::string(BytesOf(header));
}

// An address of 8 characters and a path of 20 give a Length of 12 + 9 + 21 = 42, and the record
// takes 44 bytes with the length word.
std::string RecordBytes(const netaddress& address, std::string_view path, AfterSending then, FlavourTypeSet flavours,
                        FileTime now) {
  const std::string texts = Counted(AddressToStr(address)) + Counted(path);
  stq_record_hdr header{.Length = static_cast<std::uint16_t>(kShortestLength + texts.size()),
                        .Added = static_cast<std::uint32_t>(now),
                        .Flags = {QueueFlag::IsFile}};
  header.Flags.Set(QueueFlag::Hold, flavours.Has(FlavourType::Hold));
  header.Flags.Set(QueueFlag::Crash, flavours.Has(FlavourType::Crash));
  header.Flags.Set(QueueFlag::Immediate, flavours.Has(FlavourType::Immediate));
  header.Flags.Set(QueueFlag::KillFile, then == AfterSending::Delete);
  return Concat(BytesOf(header), texts);
}

// Only somebody else's lock is worth waiting for.
std::optional<BusyFlag> TakeQueueLock(std::string_view directory, Clock& clock, RunFlags& runFlags) {
  for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
    BusyFlag lock(Path::Exact(directory, kLockName), runFlags);
    // Returning moves the lock out, and the emptied local no longer erases the flag when it goes.
    if (lock.IsHeld()) return lock;
    if (!lock.IsBusy()) break;
    clock.WaitSeconds(1);
  }
  return std::nullopt;
}

}  // namespace

// A file too short for the header is damaged from the start. That test reads file_ and position_,
// so the class must declare both before damaged_.
FileQueue::FileQueue(File file)
    : file_(std::move(file)), position_(sizeof(stq_header)), damaged_(file_.Size() < position_) {}

Path FileQueue::QueueFile(std::string_view directory) { return Path::Exact(Concat(directory, kQueueName)); }

Result<FileQueue> FileQueue::Open(std::string_view directory, const Clock& clock) {
  if (!DirExists(Path::Exact(std::string(directory)))) return IoResult(IoResult::kPathNotFound);
  Result<File> file = ResetFileEx(QueueFile(directory).Text(), OpenMode::ReadWrite, IfMissing::Create);
  if (!file) return file.Error();
  // An empty file, whether just created or found so, gets its header before any record can follow.
  if (file->Size() == 0) {
    if (const IoResult begun = file->Append(HeaderBytes(clock.NowPacked())); !begun) return begun;
  }
  return FileQueue(std::move(*file));
}

std::optional<FileQueue> FileQueue::OpenFileQueue(std::string_view directory, const Clock& clock) {
  Result<FileQueue> queue = Open(directory, clock);
  if (!queue) return std::nullopt;
  return std::move(*queue);
}

// The queue is opened under the lock, since the mailer may put a packed one in its place while we wait. One append
// gives the mailer all the records or none.
IoResult FileQueue::StqAddEntry(std::string_view directory, const netaddress& address,
                                std::span<const Attachment> files, FlavourTypeSet flavours, Clock& clock,
                                RunFlags& runFlags) {
  std::string records;
  for (const Attachment& file : files) {
    const std::string path = AbsolutePath(file.File.Text());
    // The length byte cannot count a longer path. One unfit file refuses them all, before the lock
    // is taken.
    if (file.File.Name().empty() || path.size() > kLongestText) return IoResult(IoResult::kPathNotFound);
    records += RecordBytes(address, path, file.Then, flavours, clock.NowPacked());
  }
  if (records.empty()) return IoResult(IoResult::kFileNotFound);
  // Declared before the queue, the lock is destroyed after it on every return, so the file is let
  // go before others may enter.
  const std::optional<BusyFlag> lock = TakeQueueLock(directory, clock, runFlags);
  if (!lock) return IoResult(IoResult::kInUse);
  Result<FileQueue> queue = Open(directory, clock);
  if (!queue) return queue.Error();
  if (queue->IsDamaged()) return IoResult(IoResult::kReadError);
  const std::int64_t size = queue->file_.Size();
  if (IoResult appended = queue->file_.Append(records); !appended) return appended;
  IoResult closed = queue->CloseFileQueue();
  // The caller leaves the files for the next run, so records whose close failed must not stay and send them twice.
  if (!closed) (void)TruncateFile(QueueFile(directory), size);
  return closed;
}

// The whole record at the position, which moves past it.
std::optional<std::string> FileQueue::ReadRecordBytes() {
  // Room for the longest record, so that one read fetches the length word and all that it counts.
  std::string bytes(kLengthWord + kLongestLength, '\0');
  const Result<std::size_t> got = file_.ReadSomeAt(position_, bytes);
  // Nothing left at the position is the regular end of the queue and no damage.
  if (got && *got == 0) return std::nullopt;
  const std::size_t length = RecordFrom<stq_record_hdr>(bytes).Length;
  // The last test catches a record cut off by the end of the file, and also a Length above 529,
  // since no more than the buffer was read. The position stays put, so a further call stops at the
  // same place.
  if (!got || length < kShortestLength || kLengthWord + length > *got) {
    damaged_ = true;
    return std::nullopt;
  }
  bytes.resize(kLengthWord + length);
  position_ += std::ssize(bytes);
  return bytes;
}

std::optional<stq_record> FileQueue::ReadFileQueueEntry() {
  while (const std::optional<std::string> bytes = ReadRecordBytes()) {
    const auto header = RecordFrom<stq_record_hdr>(*bytes);
    if (header.Flags.Has(QueueFlag::Deleted)) continue;
    std::string_view texts = std::string_view(*bytes).substr(sizeof header);
    const std::optional<std::string> address = TakeCounted(texts);
    const std::optional<std::string> fileName = TakeCounted(texts);
    // The position is already past the record, so its size is taken off again: after a first
    // record of 44 bytes it is 1068, and the record began at 1024.
    if (address && fileName) return stq_record{header.Flags, *address, *fileName, position_ - std::ssize(*bytes)};
    // The length word was sound, so reading goes on with the next record although the texts of
    // this one do not fit.
    damaged_ = true;
  }
  return std::nullopt;
}

// Only the flags are written, 6 bytes into the record: at 1030 for the first one. The other bits
// are those seen when the record was read, and later reads pass over it.
IoResult FileQueue::DeleteFileQueueEntry(const stq_record& record) {
  OptionBits<QueueFlag> flags = record.Flags;
  flags.Set(QueueFlag::Deleted);
  return file_.WriteRecordAt(record.Position + offsetof(stq_record_hdr, Flags), flags);
}

}  // namespace gorvan
