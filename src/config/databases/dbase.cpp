/*
 * Keeps records one after another in a single file, each a three-byte head of length and type
 * followed by its data. Every operation opens the file for itself, so offsets are what ties calls
 * together: a scan yields the offset of a record, and a change is made at that offset. Deleting
 * only alters the type; packing later drops such records and moves the rest, which makes earlier
 * offsets useless.
 */
#include "config/databases/dbase.h"

#include <tuple>

#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

// A greater length is the start of a damaged tail.
constexpr std::size_t kMaxDataLength = 512;
// What a scan reads at a time.
constexpr std::int64_t kWindowSize = 4096;

struct RecordHead {
  Le<std::uint16_t> Length;  // of the data that follows
  RecTypes Type = RecTypes::Deleted;
};
static_assert(sizeof(RecordHead) == 3);

// Calls `visit` with each whole record up to a damaged or cut-off tail, and gives where that tail begins.
template <typename Visit>
std::size_t WalkWholeRecords(std::string_view bytes, Visit visit) {
  std::size_t at = 0;
  while (bytes.size() - at >= sizeof(RecordHead)) {
    const auto head = RecordFrom<RecordHead>(bytes, at);
    const std::size_t size = sizeof head + head.Length;
    // In 70 bytes of records with 27 data bytes each, the walk visits those at 0 and 30 and stops
    // at 60, where only 10 of 30 bytes are left.
    if (head.Length == 0 || head.Length > kMaxDataLength || size > bytes.size() - at) break;
    visit(head, bytes.substr(at, size));
    at += size;
  }
  return at;
}

std::string LiveRecords(std::string_view bytes) {
  std::string live;
  WalkWholeRecords(bytes, [&](const RecordHead& head, std::string_view record) {
    if (head.Type != RecTypes::Deleted) live += record;
  });
  return live;
}

// The file is closed even after a failed write, and the first failure is the one reported.
IoResult Overwrite(const Path& path, std::int64_t offset, std::string_view bytes) {
  Result<File> file = File::Open(path, OpenMode::ReadWrite);
  if (!file) return file.Error();
  const IoResult written = file->WriteAt(offset, bytes);
  const IoResult closed = file->Close();
  return written ? closed : written;
}

}  // namespace

Dbase::Dbase(std::string_view systemDir) : fileName_(JoinPath(systemDir, "GORVAN.DAT")) {}

bool Dbase::DbasePack() const {
  const Path path = fileName_;
  const Result<File> file = File::Open(path, OpenMode::Read);
  if (!file) return file.Error().IsMissing();
  // A read that fails throws here. Taken for empty text, it would have the file erased below.
  const std::string bytes = *file->ReadUpTo(0, file->Size());

  const std::string live = LiveRecords(bytes);
  if (live.empty()) return static_cast<bool>(EraseFileEx(path));
  // Equal sizes mean that nothing was dropped, so the file is left alone.
  if (live.size() == bytes.size()) return true;
  Result<Replacement> packed = Replacement::Begin(path, Durability::Synced, ".XXX");
  if (!packed) return false;
  packed->Out().Write(live);
  return static_cast<bool>(packed->Commit());
}

std::optional<std::int64_t> Dbase::ReadNextDbaseRecord(std::int64_t from, RecTypes type, std::span<char> data) const {
  const Result<File> file = File::Open(fileName_, OpenMode::Read);
  if (!file) return std::nullopt;

  const std::size_t wantedSize = sizeof(RecordHead) + data.size();
  for (;;) {
    const std::string window = *file->ReadUpTo(from, kWindowSize);
    if (window.size() < wantedSize) return std::nullopt;
    std::size_t at = 0;
    while (at + wantedSize <= window.size()) {
      const auto head = RecordFrom<RecordHead>(window, at);
      if (head.Type == type && head.Length == data.size()) {
        window.copy(data.data(), data.size(), at + sizeof head);
        return from + static_cast<std::int64_t>(at);
      }
      // The length leads past records of other kinds and sizes, deleted ones included. Each step
      // is at least the three bytes of a head, so the scan always moves on.
      at += sizeof head + head.Length;
    }
    // The next window starts at the first record not yet examined. With records of 123 bytes, 33
    // fit in 4096; the 34th would end at 4182, so the scan reads again from 4059 and gets it
    // whole.
    from += static_cast<std::int64_t>(at);
  }
}

std::int64_t Dbase::OffsetAfter(std::int64_t offset, std::size_t dataSize) {
  return offset + static_cast<std::int64_t>(sizeof(RecordHead) + dataSize);
}

// The data must have 1 to 512 bytes. With any other length the next walk would take the record for
// a damaged tail.
IoResult Dbase::Append(RecTypes type, std::string_view data) const {
  Result<File> file = AppendFileEx(fileName_);
  if (!file) return file.Error();
  const RecordHead head{static_cast<std::uint16_t>(data.size()), type};
  // A record cut off by a full disk or a machine that stopped would swallow the one appended after it.
  const Result<std::string> bytes = file->ReadUpTo(0, file->Size());
  if (!bytes) return bytes.Error();
  const auto sizeBefore =
      static_cast<std::int64_t>(WalkWholeRecords(*bytes, [](const RecordHead&, std::string_view) {}));
  if (sizeBefore < file->Size()) {
    if (IoResult cut = file->Truncate(sizeBefore); !cut) {
      std::ignore = file->Close();
      return cut;
    }
  }
  // Head and data go out in one write, and a failure cuts the file back to its whole records. The
  // results of that clean-up are ignored in favour of the first error.
  if (IoResult appended = file->Append(Concat(BytesOf(head), data)); !appended) {
    std::ignore = file->Truncate(sizeBefore);
    std::ignore = file->Close();
    return appended;
  }
  return file->Close();
}

// The head stays as it is, so the data must be as long as before. For a record at 123 the write
// starts at 126.
IoResult Dbase::Rewrite(std::int64_t offset, std::string_view data) const {
  return Overwrite(fileName_, offset + std::int64_t{sizeof(RecordHead)}, data).In(Path::Exact(fileName_));
}

// Only the type byte changes, for a record at 123 the one at 125. The length stays, so scans can
// still step over the record.
IoResult Dbase::MarkDeleted(std::int64_t offset) const {
  return Overwrite(fileName_, offset + std::int64_t{offsetof(RecordHead, Type)}, BytesOf(RecTypes::Deleted))
      .In(Path::Exact(fileName_));
}

}  // namespace gorvan
