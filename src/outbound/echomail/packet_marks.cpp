#include "outbound/echomail/packet_marks.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "shared/crc32.h"
#include "shared/files/file.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The bytes of the packet that the marked messages were read from: the first `Size`.
struct MarksHead {
  Le<std::int64_t> Size;
  Le<std::uint32_t> Crc;
};
static_assert(sizeof(MarksHead) == 12);

struct StoredMark {
  Le<std::int64_t> Offset;  // where the message begins in the packet
  netaddress Part;          // the link it was passed on to, or all zero: stored in its base
};
static_assert(sizeof(StoredMark) == 16 && offsetof(StoredMark, Part) == 8);

// Of the first `size` bytes; nothing when the packet is shorter or cannot be read.
std::optional<std::uint32_t> PrefixCrc(const Path& packet, std::int64_t size) {
  constexpr std::size_t kBlockSize = 64 * 1024;
  const Result<File> file = File::Open(packet, OpenMode::Read);
  if (!file) return std::nullopt;
  Crc32 crc;
  std::string block(kBlockSize, '\0');
  for (std::int64_t offset = 0; offset < size;) {
    const std::size_t wanted = static_cast<std::size_t>(std::min<std::int64_t>(kBlockSize, size - offset));
    const Result<std::size_t> count = file->ReadSomeAt(offset, std::span(block).first(wanted));
    if (!count || *count == 0) return std::nullopt;
    crc.Add(std::string_view(block).substr(0, *count));
    offset += static_cast<std::int64_t>(*count);
  }
  return crc.Value();
}

}  // namespace

bool IsPacketMarksName(std::string_view name) { return EndsWithNoCase(name, kPacketMarksExtension); }

Path PacketOfMarks(const Path& marks) {
  const std::string& name = marks.Text();
  return Path::Exact(name.substr(0, name.size() - kPacketMarksExtension.size()));
}

Path PacketMarks::FileOf(const Path& packet) { return Path::Exact(packet.Text() + std::string(kPacketMarksExtension)); }

PacketMarks PacketMarks::Load(const Path& packet) {
  PacketMarks marks;
  const Result<std::string> bytes = ReadWholeFile(FileOf(packet));
  if (!bytes || bytes->size() < sizeof(MarksHead)) return marks;
  MarksHead head;
  std::copy_n(bytes->data(), sizeof(head), WritableBytesOf(head).data());
  if (head.Size <= 0 || PrefixCrc(packet, head.Size) != head.Crc) return marks;
  marks.readUpTo_ = head.Size;
  for (std::size_t at = sizeof(head); at + sizeof(StoredMark) <= bytes->size(); at += sizeof(StoredMark)) {
    StoredMark mark;
    std::copy_n(bytes->data() + at, sizeof(mark), WritableBytesOf(mark).data());
    marks.Add(mark.Offset, mark.Part);
  }
  return marks;
}

IoResult PacketMarks::Save(const Path& packet, std::int64_t readUpTo) const {
  // Marks that an earlier run took for more of the packet than this one read still name those bytes.
  const std::int64_t size = std::max(readUpTo, readUpTo_);
  const std::optional<std::uint32_t> crc = PrefixCrc(packet, size);
  if (!crc) return IoResult(IoResult::kReadError);
  std::string bytes(BytesOf(MarksHead{.Size = size, .Crc = *crc}));
  for (const auto& [offset, part] : marks_) bytes += BytesOf(StoredMark{.Offset = offset, .Part = part});
  return ReplaceFile(FileOf(packet), bytes, Durability::Cached);
}

IoResult PacketMarks::Erase(const Path& packet) {
  const IoResult erased = EraseFileEx(FileOf(packet));
  return erased.IsMissing() ? IoResult() : erased;
}

IoResult PacketMarks::Follow(const Path& from, const Path& to) {
  const IoResult moved = RenameReplacing(FileOf(from), FileOf(to));
  return moved.IsMissing() ? IoResult() : moved;
}

}  // namespace gorvan
