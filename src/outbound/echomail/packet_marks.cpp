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
#include "shared/files/directory.h"
#include "shared/files/file_operations.h"
#include "shared/files/replacement.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// What the file begins with, before the directory of its packet. Marks in any other form are not taken.
constexpr std::string_view kSignature{"GVMARKS\x03", 8};
// What marks left beside a packet began with; those without it are of the form before them.
constexpr std::string_view kLeftSignature{"GVMARKS\x02", 8};

// The file's head: the signature, the packet's directory with its length before it, and a CRC-32 of all of it. One that
// is not whole is that of a file that a killed run had only begun.
std::string HeadBytes(std::string_view directory) {
  std::string bytes =
      Concat(kSignature, BytesOf(Le<std::uint16_t>(static_cast<std::uint16_t>(directory.size()))), directory);
  const Le<std::uint32_t> crc = StrCrc32(bytes);
  return bytes += BytesOf(crc);
}

struct Head {
  std::string Directory;
  std::size_t End = 0;
};

std::optional<Head> ReadHead(std::string_view bytes) {
  constexpr std::size_t kLengthSize = sizeof(Le<std::uint16_t>);
  if (!bytes.starts_with(kSignature) || bytes.size() < kSignature.size() + kLengthSize) return std::nullopt;
  const std::size_t length = RecordFrom<Le<std::uint16_t>>(bytes, kSignature.size());
  const std::size_t end = kSignature.size() + kLengthSize + length;
  if (bytes.size() < end + sizeof(Le<std::uint32_t>)) return std::nullopt;
  if (RecordFrom<Le<std::uint32_t>>(bytes, end) != StrCrc32(bytes.substr(0, end))) return std::nullopt;
  return Head{.Directory = std::string(bytes.substr(kSignature.size() + kLengthSize, length)),
              .End = end + sizeof(Le<std::uint32_t>)};
}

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

bool IsPacketMarksName(std::string_view name) { return EndsWithNoCase(name, kLeftMarksExtension); }

Path PacketOfMarks(const Path& marks) {
  const std::string& name = marks.Text();
  return Path::Exact(name.substr(0, name.size() - kLeftMarksExtension.size()));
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

Path PacketMarks::FileOf(const Path& folder, const Path& packet) {
  return Path::Exact(folder.Text(), Concat(packet.Name(), '-', HexLong(StrCrc32(packet.Directory()))));
}

Result<PacketMarks> PacketMarks::Load(const Path& folder, const Path& packet) {
  PacketMarks marks;
  marks.folder_ = folder;
  marks.packet_ = packet;
  const Path left = Path::Exact(packet.Text() + std::string(kLeftMarksExtension));
  const Result<std::string> read = ReadWholeFile(FileOf(folder, packet));
  if (!read && !read.Error().IsMissing()) return read.Error();
  if (!read) {
    const Result<std::string> leftRead = ReadWholeFile(left);
    if (!leftRead && !leftRead.Error().IsMissing()) return leftRead.Error();
    if (leftRead) {
      if (IoResult taken = marks.TakeLeftMarks(left, *leftRead); !taken) return taken;
    }
    return marks;
  }
  // One that a killed run only began holds nothing yet, and is begun again.
  const std::optional<Head> head = ReadHead(*read);
  // Those of a packet of that name in another directory whose name has the same CRC-32 are in use until it is done.
  if (head && head->Directory != packet.Directory()) return IoResult(IoResult::kInUse);
  if (head) marks.foundEnd_ = marks.TakeRecords(*read, head->End);
  // What a run killed as it moved them left.
  std::ignore = EraseFileEx(left);
  return marks;
}

std::int64_t PacketMarks::TakeRecords(std::string_view bytes, std::size_t at) {
  return static_cast<std::int64_t>(ReadRecords(bytes, at, [&](const MarkedMessage& message, auto parts) {
    for (const netaddress& part : parts) marks_.emplace(message.Offset, message.Crc, part);
  }));
}

// Marks of either former form are written into the folder as marks of today, whole or not at all, before the file
// beside the packet goes. Where it cannot go, as from an inbound that cannot be changed, those in the folder hold.
IoResult PacketMarks::TakeLeftMarks(const Path& left, std::string_view bytes) {
  std::string contents = HeadBytes(packet_.Directory());
  const std::size_t headSize = contents.size();
  if (bytes.starts_with(kLeftSignature)) {
    const std::size_t end = ReadRecords(bytes, kLeftSignature.size(), [](const auto&, auto) {});
    contents += bytes.substr(kLeftSignature.size(), end - kLeftSignature.size());
  } else {
    contents += TakeOverFormerMarks(packet_, bytes);
  }
  if (IoResult made = EnsureDirectory(folder_); !made) return made;
  if (IoResult written = ReplaceFile(FileOf(folder_, packet_), contents, Durability::Synced); !written) return written;
  foundEnd_ = TakeRecords(contents, headSize);
  std::ignore = EraseFileEx(left);
  return {};
}

// What follows the last whole record goes: the next record would be read as part of it.
IoResult PacketMarks::OpenFile() {
  const Path name = FileOf(folder_, packet_);
  if (foundEnd_ == 0) {
    if (IoResult made = EnsureDirectory(folder_); !made) return made;
  }
  Result<File> file = foundEnd_ == 0 ? File::CreateExclusive(name) : File::Open(name, OpenMode::ReadWrite);
  if (!file && foundEnd_ == 0 && file.Error().IsNameTaken()) file = File::Open(name, OpenMode::ReadWrite);
  if (!file) return file.Error();
  file_ = *std::move(file);
  end_ = foundEnd_;
  if (foundEnd_ == 0) {
    const std::string head = HeadBytes(packet_.Directory());
    if (IoResult written = file_.WriteAt(0, head); !written) return written;
    end_ = std::ssize(head);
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
  const std::int64_t start = std::max<std::int64_t>(foundEnd_, std::ssize(HeadBytes(packet_.Directory())));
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
    return Erase(folder_, packet_);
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

IoResult PacketMarks::Erase(const Path& folder, const Path& packet) {
  const IoResult erased = EraseFileEx(FileOf(folder, packet));
  return erased.IsMissing() ? IoResult() : erased;
}

IoResult PacketMarks::Follow(const Path& folder, const Path& from, const Path& to) {
  const IoResult moved = RenameReplacing(FileOf(folder, from), FileOf(folder, to));
  return moved.IsMissing() ? IoResult() : moved;
}

std::vector<Path> PacketMarks::Orphans(const Path& folder, const std::string& directory,
                                       const std::function<bool(const std::string& name)>& isThere) {
  const std::string suffix = Concat('-', HexLong(StrCrc32(directory)));
  std::vector<Path> orphans;
  for (const DirEntry& entry : ListDirectory(folder).ValueOr({})) {
    if (entry.Name.size() <= suffix.size() || !entry.Name.ends_with(suffix)) continue;
    if (isThere(entry.Name.substr(0, entry.Name.size() - suffix.size()))) continue;
    // Those of another directory of that CRC-32 are its own, and those that cannot be read may be anybody's.
    const Result<std::string> read = ReadWholeFile(entry.Location);
    if (!read) continue;
    const std::optional<Head> head = ReadHead(*read);
    if (!head || head->Directory == directory) orphans.push_back(entry.Location);
  }
  return orphans;
}

}  // namespace gorvan
