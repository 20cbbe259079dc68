#include "outbound/echomail/packet_marks.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "msgbase/pkt/pkt_reader.h"
#include "shared/crc32.h"
#include "shared/fields.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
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

// Marks as the releases before this one kept them: the size and CRC-32 of the part of the packet that the marked
// messages were read from, then one record for each part done. A run takes them over into records of today.
struct FormerHead {
  Le<std::int64_t> Size;
  Le<std::uint32_t> Crc;
};
static_assert(sizeof(FormerHead) == 12);

struct FormerMark {
  Le<std::int64_t> Offset;
  netaddress Part;
};
static_assert(sizeof(FormerMark) == 16);

// Of the first `size` bytes; nothing when the packet is shorter or cannot be read.
std::optional<std::uint32_t> PrefixCrc(const Path& packet, std::int64_t size) {
  constexpr std::size_t kBlockSize = 64 * 1024;
  const Result<File> file = File::Open(packet, OpenMode::Read);
  if (!file) return std::nullopt;
  Crc32 crc;
  std::string block(kBlockSize, '\0');
  for (std::int64_t offset = 0; offset < size;) {
    const auto wanted = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, size - offset));
    const Result<std::size_t> count = file->ReadSomeAt(offset, std::span(block).first(wanted));
    if (!count || *count == 0) return std::nullopt;
    crc.Add(std::string_view(block).substr(0, *count));
    offset += static_cast<std::int64_t>(*count);
  }
  return crc.Value();
}

// The former marks as records of today, when they hold for the packet as it is: its messages are read again for the
// CRC-32 of each one that they name.
std::string TakeOverFormerMarks(const Path& packet, std::string_view bytes) {
  if (bytes.size() < sizeof(FormerHead) || (bytes.size() - sizeof(FormerHead)) % sizeof(FormerMark) != 0) return {};
  const auto head = RecordFrom<FormerHead>(bytes);
  if (head.Size <= 0 || PrefixCrc(packet, head.Size) != head.Crc) return {};
  std::map<std::int64_t, std::vector<netaddress>> former;
  for (std::size_t at = sizeof(FormerHead); at < bytes.size(); at += sizeof(FormerMark)) {
    const auto mark = RecordFrom<FormerMark>(bytes, at);
    former[mark.Offset].push_back(mark.Part);
  }
  Result<PktReader> reader = PktReader::CreateReadOnly(packet);
  std::string records;
  while (reader && reader->WholeEnd() < head.Size) {
    const std::int64_t offset = reader->WholeEnd();
    const std::optional<TPktMessage> message = reader->ReadMessage();
    if (!message || message->IsCut) break;
    if (const auto marked = former.find(offset); marked != former.end()) {
      records += RecordBytes(MarkedMessageOf(offset, *message), marked->second);
    }
  }
  return records;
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
  if (!read) return marks;
  const bool isFormer = !read->starts_with(kSignature);
  if (isFormer) marks.formerRecords_ = TakeOverFormerMarks(packet, *read);
  const std::string_view records = isFormer ? std::string_view(marks.formerRecords_) : std::string_view(*read);
  const std::size_t end =
      ReadRecords(records, isFormer ? 0 : kSignature.size(), [&](const MarkedMessage& message, auto parts) {
        for (const netaddress& part : parts) marks.marks_.emplace(message.Offset, message.Crc, part);
      });
  if (!isFormer) marks.foundEnd_ = static_cast<std::int64_t>(end);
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
    // Former marks are written in the form of today before anything is added to them.
    const std::string begun = Concat(kSignature, formerRecords_);
    if (IoResult written = file_.WriteAt(0, begun); !written) return written;
    end_ = std::ssize(begun);
    if (!formerRecords_.empty()) foundEnd_ = end_;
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
