#include "outbound/echomail/packet_marks.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "shared/crc32.h"
#include "shared/fields.h"
#include "shared/files/file_operations.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// What the file begins with. Marks in any other form are not taken.
constexpr std::string_view kSignature{"GVMARKS\x02", 8};

// One message, as a record: this head, the parts that were done, and the CRC-32 of all of it.
struct MarkHead {
  Le<std::int64_t> Offset;
  Le<std::uint32_t> Message;
  Le<std::uint16_t> Parts;  // each a netaddress: a link, or all zero for the message's base
};
static_assert(sizeof(MarkHead) == 14 && sizeof(netaddress) == 8);
constexpr std::size_t kRecordCrcSize = sizeof(Le<std::uint32_t>);

std::string RecordBytes(const MarkedMessage& message, std::span<const netaddress> parts) {
  std::string bytes(BytesOf(
      MarkHead{.Offset = message.Offset, .Message = message.Crc, .Parts = static_cast<std::uint16_t>(parts.size())}));
  for (const netaddress& part : parts) bytes += BytesOf(part);
  const Le<std::uint32_t> crc = StrCrc32(bytes);
  return bytes += BytesOf(crc);
}

// Gives each whole record to `take`, up to the first that is not whole, and where that one begins.
std::size_t ReadRecords(std::string_view bytes, std::size_t at,
                        const std::function<void(const MarkedMessage&, std::span<const netaddress>)>& take) {
  std::vector<netaddress> parts;
  for (;;) {
    if (bytes.size() - at < sizeof(MarkHead) + kRecordCrcSize) return at;
    const auto head = RecordFrom<MarkHead>(bytes, at);
    const std::size_t length = sizeof(MarkHead) + head.Parts * sizeof(netaddress);
    if (bytes.size() - at < length + kRecordCrcSize) return at;
    if (RecordFrom<Le<std::uint32_t>>(bytes, at + length) != StrCrc32(bytes.substr(at, length))) return at;
    parts.clear();
    for (std::size_t part = 0; part < head.Parts; ++part) {
      parts.push_back(RecordFrom<netaddress>(bytes, at + sizeof(MarkHead) + part * sizeof(netaddress)));
    }
    take({.Offset = head.Offset, .Crc = head.Message}, parts);
    at += length + kRecordCrcSize;
  }
}

}  // namespace

bool IsPacketMarksName(std::string_view name) { return EndsWithNoCase(name, kPacketMarksExtension); }

Path PacketOfMarks(const Path& marks) {
  const std::string& name = marks.Text();
  return Path::Exact(name.substr(0, name.size() - kPacketMarksExtension.size()));
}

MarkedMessage MarkedMessageOf(std::int64_t offset, const TPktMessage& message) {
  Crc32 crc;
  crc.Add(BytesOf(message.Head));
  for (const std::string_view text :
       {message.ToName.View(), message.FromName.View(), message.Subject.View(), std::string_view(message.Text)}) {
    crc.Add(text).Add(std::string_view("\0", 1));
  }
  return {.Offset = offset, .Crc = crc.Value()};
}

Path PacketMarks::FileOf(const Path& packet) { return Path::Exact(packet.Text() + std::string(kPacketMarksExtension)); }

Result<PacketMarks> PacketMarks::Load(const Path& packet) {
  PacketMarks marks;
  marks.packet_ = packet;
  const Result<std::string> read = ReadWholeFile(FileOf(packet));
  if (!read && !read.Error().IsMissing()) return read.Error();
  if (!read || !read->starts_with(kSignature)) return marks;
  const std::size_t end = ReadRecords(*read, kSignature.size(), [&](const MarkedMessage& message, auto parts) {
    for (const netaddress& part : parts) marks.marks_.emplace(message.Offset, message.Crc, part);
  });
  marks.foundEnd_ = static_cast<std::int64_t>(end);
  return marks;
}

// What follows the last whole record goes: the next record would be read as part of it.
IoResult PacketMarks::OpenFile() {
  const Path name = FileOf(packet_);
  Result<File> file = foundEnd_ == 0 ? File::CreateExclusive(name) : File::Open(name, OpenMode::ReadWrite);
  if (!file && foundEnd_ == 0 && file.Error().IsNameTaken()) file = File::Open(name, OpenMode::ReadWrite);
  if (!file) return file.Error();
  file_ = *std::move(file);
  end_ = foundEnd_;
  if (foundEnd_ == 0) {
    if (IoResult begun = file_.WriteAt(0, kSignature); !begun) return begun;
    end_ = static_cast<std::int64_t>(kSignature.size());
  }
  return file_.Size() > end_ ? file_.Truncate(end_) : IoResult();
}

IoResult PacketMarks::Record(const MarkedMessage& message, std::span<const netaddress> parts) {
  if (failed_) return IoResult(IoResult::kWriteError);
  IoResult written = file_.IsOpen() ? IoResult() : OpenFile();
  const std::string bytes = RecordBytes(message, parts);
  if (written) written = file_.WriteAt(end_, bytes);
  if (!written) {
    failed_ = true;
    if (file_.IsOpen()) std::ignore = file_.Truncate(end_);
    return written;
  }
  end_ += std::ssize(bytes);
  for (const netaddress& part : parts) marks_.emplace(message.Offset, message.Crc, part);
  return {};
}

// The marks of this run are cut off before they are written again: a kill in between may make the next run do again
// what this one did, but never leaves a mark of what was lost.
IoResult PacketMarks::Withdraw(const std::function<bool(const netaddress& part)>& lost) {
  if (!file_.IsOpen()) return {};
  failed_ = true;
  const std::int64_t start = std::max<std::int64_t>(foundEnd_, std::ssize(kSignature));
  // Nothing, where the file could not be begun.
  std::string bytes(static_cast<std::size_t>(std::max<std::int64_t>(end_ - start, 0)), '\0');
  if (const IoResult read = file_.ReadAt(start, bytes); !read) bytes.clear();
  std::string kept;
  std::vector<netaddress> keptParts;
  ReadRecords(bytes, 0, [&](const MarkedMessage& message, std::span<const netaddress> parts) {
    keptParts.clear();
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(keptParts),
                 [&](const auto& part) { return !lost(part); });
    if (!keptParts.empty()) kept += RecordBytes(message, keptParts);
  });
  if (foundEnd_ == 0 && kept.empty()) {
    std::ignore = file_.Close();
    return Erase(packet_);
  }
  if (IoResult cut = file_.Truncate(start); !cut) return cut;
  end_ = start;
  if (IoResult written = file_.WriteAt(start, kept); !written) {
    std::ignore = file_.Truncate(start);
    return written;
  }
  end_ += std::ssize(kept);
  return {};
}

IoResult PacketMarks::Close() { return file_.IsOpen() ? file_.Close() : IoResult(); }

IoResult PacketMarks::Erase(const Path& packet) {
  const IoResult erased = EraseFileEx(FileOf(packet));
  return erased.IsMissing() ? IoResult() : erased;
}

IoResult PacketMarks::Follow(const Path& from, const Path& to) {
  const IoResult moved = RenameReplacing(FileOf(from), FileOf(to));
  return moved.IsMissing() ? IoResult() : moved;
}

}  // namespace gorvan
