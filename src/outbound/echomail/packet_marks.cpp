#include "outbound/echomail/packet_marks.h"

#include <cstddef>
#include <string>
#include <utility>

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
  const std::string_view bytes = *read;
  std::size_t at = kSignature.size();
  for (;;) {
    if (bytes.size() - at < sizeof(MarkHead) + kRecordCrcSize) break;
    const auto head = RecordFrom<MarkHead>(bytes, at);
    const std::size_t length = sizeof(MarkHead) + head.Parts * sizeof(netaddress);
    if (bytes.size() - at < length + kRecordCrcSize) break;
    if (RecordFrom<Le<std::uint32_t>>(bytes, at + length) != StrCrc32(bytes.substr(at, length))) break;
    for (std::size_t part = 0; part < head.Parts; ++part) {
      marks.marks_.emplace(head.Offset, head.Message,
                           RecordFrom<netaddress>(bytes, at + sizeof(MarkHead) + part * sizeof(netaddress)));
    }
    at += length + kRecordCrcSize;
  }
  marks.foundEnd_ = static_cast<std::int64_t>(at);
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
    if (const IoResult begun = file_.WriteAt(0, kSignature); !begun) return begun;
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

IoResult PacketMarks::Withdraw() {
  if (!file_.IsOpen()) return {};
  failed_ = true;
  if (foundEnd_ > 0) return file_.Truncate(foundEnd_);
  std::ignore = file_.Close();
  return Erase(packet_);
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
