/*
 * Looks for an authenticity mark in the way each format stores it, chosen by the archiver's
 * extension. A ZIP file is walked from signature to signature until an extra field shows the mark
 * or the data runs out. ARJ and RAR need one flag from a header at the start of the file, and UC2
 * a byte sequence near its end. A file too short for what is read counts as having no mark.
 */
#include "archive/av_mark.h"

#include <algorithm>

#include "shared/files/text_file.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// Stored with the low byte first: 0x04034B50 lies in the file as 50 4B 03 04.
enum class ZipSignature : std::uint32_t { Local = 0x04034B50, Central = 0x02014B50, End = 0x06054B50 };

// What follows each signature.
struct ZipLocalHeader {
  Bytes<14> VersionToCrc;
  Le<std::uint32_t> PackedSize;
  Le<std::uint32_t> Size;
  Le<std::uint16_t> NameLength;
  Le<std::uint16_t> ExtraLength;
};
struct ZipCentralHeader {
  Bytes<24> VersionsToSizes;
  Le<std::uint16_t> NameLength;
  Le<std::uint16_t> ExtraLength;
  Bytes<14> CommentLengthToOffset;
};
struct ZipEndRecord {
  Bytes<16> DisksToOffset;
  Le<std::uint16_t> CommentLength;
};
// The records are read straight from the file's bytes, so padding would shift every later field.
// The four bytes of the signature are not counted, as they are read on their own.
static_assert(sizeof(ZipLocalHeader) == 26 && sizeof(ZipCentralHeader) == 42 && sizeof(ZipEndRecord) == 18);

// Passes through a ZIP file once, and only forwards, whatever its lengths say.
class ZipWalk {
 public:
  explicit ZipWalk(File archive) : in_(std::move(archive)) {}

  // Each round reads a signature of four bytes or sets ended_, so the loop comes to an end on
  // damaged files too. A value that is no known signature is simply passed over.
  bool FindsAvMark() {
    while (!ended_) {
      const ZipSignature signature = Read<Le<ZipSignature>>();
      if (signature == ZipSignature::Local) {
        const auto header = Read<ZipLocalHeader>();
        if (ReadExtraField(header)) return true;
        Skip(header.PackedSize);
      } else if (signature == ZipSignature::Central) {
        if (ReadExtraField(Read<ZipCentralHeader>())) return true;
      } else if (signature == ZipSignature::End) {
        Skip(Read<ZipEndRecord>().CommentLength);
      }
    }
    return false;
  }

 private:
  // Zero when the file ends before it does.
  template <StoredRecord T>
  T Read() {
    const std::string bytes = in_.TextBlockRead(sizeof(T));
    // Once set, this stays set: later reads give zeros, which match neither a signature nor the
    // mark.
    if (bytes.size() < sizeof(T)) ended_ = true;
    return ended_ ? T{} : RecordFrom<T>(bytes);
  }

  void Skip(std::int64_t count) { in_.TextSeek(in_.TextFilePos() + count); }

  // Passes over a header's name and extra field. True when that field is the mark.
  template <typename Header>
  bool ReadExtraField(const Header& header) {
    using Tag = Le<std::uint16_t>;
    constexpr std::uint16_t kAvTagBits = 0x0007;
    Skip(header.NameLength);
    const bool hasTag = header.ExtraLength >= sizeof(Tag);
    // Only the field's first tag is looked at, and its three low bits decide: 0x0007 and 0x000F
    // both count, 0x0001 does not.
    if (hasTag && (Read<Tag>() & kAvTagBits) == kAvTagBits) return true;
    // A tag already read is part of the length: of 10 bytes, 8 are left to skip. A field shorter
    // than a tag is skipped whole.
    Skip(header.ExtraLength - (hasTag ? sizeof(Tag) : 0));
    return false;
  }

  TextReader in_;
  bool ended_ = false;
};

enum class ArjFlag : std::uint8_t { Secured = 0x40 };
struct ArjMainHeader {
  Bytes<8> SignatureToHost;
  OptionBits<ArjFlag> Flags;
};

enum class RarFlag : std::uint16_t { Authenticity = 0x0020 };
struct RarMainHeader {
  Bytes<10> MarkerToType;
  OptionBits<RarFlag> Flags;
};

template <typename Header, typename Flag>
bool HeaderHas(const File& archive, Flag flag) {
  const std::optional<Header> header = archive.ReadRecordAt<Header>(0);
  return header && header->Flags.Has(flag);
}

bool HasUc2Seal(const File& archive) {
  constexpr std::string_view kSeal = "\xDB\x3A\x0F\x20\x02\x20\x13\x45";
  constexpr std::int64_t kTail = 1024;
  // In a file of 300 bytes the start would be -724, so it is held at 0 and the whole file is
  // searched.
  return Contains(archive.ReadUpTo(std::max<std::int64_t>(archive.Size() - kTail, 0), kTail).ValueOr({}), kSeal);
}

}  // namespace

bool HasAvMark(File archive, std::string_view extension) {
  if (EqualsNoCase(extension, "ZIP")) return ZipWalk(std::move(archive)).FindsAvMark();
  if (EqualsNoCase(extension, "ARJ")) return HeaderHas<ArjMainHeader>(archive, ArjFlag::Secured);
  if (EqualsNoCase(extension, "RAR")) return HeaderHas<RarMainHeader>(archive, RarFlag::Authenticity);
  return EqualsNoCase(extension, "UC2") && HasUc2Seal(archive);
}

}  // namespace gorvan
