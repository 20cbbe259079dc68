/*
 * Turns the first 58 bytes of a packet into a TPktHeaderInfo and back. Two structs lay out the
 * same bytes, one for types 2 and 2+ and one for type 2.2, and DetectPktType chooses between them
 * by the marks in the bytes before any address is read. Encoding goes by the kind in the info
 * instead, and starts from a struct whose defaults already hold version, product code and marks.
 */
#include "msgbase/pkt/pkt_header.h"

#include "shared/identity.h"
#include "shared/text/strings.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

using Word = Le<std::uint16_t>;

constexpr std::uint16_t kPacketVersion = 2;
constexpr std::uint16_t kSubVersion22 = 2;
constexpr std::uint16_t kType2PlusCapability = 0x0001;
// In place of the net of a point, so that software that knows no points does not take it for its boss.
constexpr std::uint16_t kPointNet = 0xFFFF;
// The code for products that have none allocated.
constexpr std::uint8_t kProductCode = 0xFE;

// Type 2+. Type 2 ends after QDestZone.
struct PktHeader {
  Word OrigNode;
  Word DestNode;
  Word Year;
  Word Month;
  Word Day;
  Word Hour;
  Word Minute;
  Word Second;
  Word Baud;
  Word PacketType = kPacketVersion;
  Word OrigNet;
  Word DestNet;
  std::uint8_t ProductCodeLow = kProductCode;
  std::uint8_t RevisionMajor = kMajorVersion;
  Chars<8> Password{};
  Word QOrigZone;
  Word QDestZone;
  Word AuxNet;
  // The capability word once more, high byte first: 0x0001 is stored here as 00 01. DetectPktType
  // wants both to agree before it believes either.
  std::uint8_t CapabilityCopyHigh = 0;
  std::uint8_t CapabilityCopyLow = kType2PlusCapability;
  std::uint8_t ProductCodeHigh = 0;
  std::uint8_t RevisionMinor = kMinorVersion;
  Word Capability = kType2PlusCapability;
  Word OrigZone;
  Word DestZone;
  Word OrigPoint;
  Word DestPoint;
  Bytes<4> ProductData{};
};
// The structs are copied to and from the file byte for byte, so a field that is added, moved or
// padded would shift all that follow it.
static_assert(sizeof(PktHeader) == kPktHeaderSize && offsetof(PktHeader, Password) == 26 &&
              offsetof(PktHeader, Capability) == 44);

// Points stand where PktHeader has year and month, and the domains begin where it has AuxNet.
// SubVersion falls on its Baud and PacketVersion on its PacketType, so the version can be tested
// through either struct.
struct Pkt22Header {
  Word OrigNode;
  Word DestNode;
  Word OrigPoint;
  Word DestPoint;
  Bytes<8> Reserved{};
  Word SubVersion = kSubVersion22;
  Word PacketVersion = kPacketVersion;
  Word OrigNet;
  Word DestNet;
  std::uint8_t ProductCode = kProductCode;
  std::uint8_t Revision = kMinorVersion;
  Chars<8> Password{};
  Word OrigZone;
  Word DestZone;
  Chars<8> OrigDomain{};
  Chars<8> DestDomain{};
  Bytes<4> ProductData{};
};
static_assert(sizeof(Pkt22Header) == kPktHeaderSize && offsetof(Pkt22Header, SubVersion) == 16 &&
              offsetof(Pkt22Header, OrigDomain) == 38);

constexpr std::uint16_t WordOf(std::uint8_t high, std::uint8_t low) {
  return static_cast<std::uint16_t>(high << 8 | low);
}

// A password or domain of eight characters fills its field and has no NUL, so the length comes
// from the field and not from a search for an end.
std::string_view TextOf(const Chars<8>& field) { return TrimmedRightView({field.data(), field.size()}, {'\0'}); }

// Bytes that are missing count as zero, not as the values that this program writes.
template <typename Header>
Header HeaderFrom(std::string_view bytes) {
  // The way through a plain byte array keeps the defaults of the struct, such as PacketType 2, out
  // of a header that is too short.
  return RecordFrom<Header>(BytesOf(RecordFrom<Bytes<kPktHeaderSize>>(bytes)));
}

TPktHeaderInfo InfoOf(const Pkt22Header& header) {
  TPktHeaderInfo info = FillHeaderInfo22({header.OrigZone, header.OrigNet, header.OrigNode, header.OrigPoint},
                                         {header.DestZone, header.DestNet, header.DestNode, header.DestPoint},
                                         TextOf(header.Password), TextOf(header.OrigDomain), TextOf(header.DestDomain));
  // FillHeaderInfo22 leaves these two at 0. The date stays 0 as well, for this layout has none.
  info.ProductCode = header.ProductCode;
  info.Revision = header.Revision;
  return info;
}

TPktHeaderInfo InfoOf(const PktHeader& header, TPktType kind) {
  TPktHeaderInfo info;
  info.Kind = kind;
  if (kind == TPktType::ptType2Plus) {
    // Both conditions count: with point 0, a net of 65535 is taken as it stands and AuxNet is not
    // looked at.
    const bool netIsAside = header.OrigNet == kPointNet && header.OrigPoint != 0;
    info.Orig = {header.OrigZone, netIsAside ? header.AuxNet : header.OrigNet, header.OrigNode, header.OrigPoint};
    info.Dest = {header.DestZone, header.DestNet, header.DestNode, header.DestPoint};
  } else {
    // Also the way for ptUnknown. The later zone and point words are not read, as type 2 gives
    // them no meaning.
    info.Orig = {header.QOrigZone, header.OrigNet, header.OrigNode, 0};
    info.Dest = {header.QDestZone, header.DestNet, header.DestNode, 0};
  }
  info.Password = TextOf(header.Password);
  info.ProductCode = WordOf(header.ProductCodeHigh, header.ProductCodeLow);
  // Version 3.7 becomes 0x0703, which RevisionMajor and RevisionMinor take apart again.
  info.Revision = WordOf(header.RevisionMinor, header.RevisionMajor);
  info.Year = header.Year;
  info.Month = header.Month;
  info.Day = header.Day;
  info.Hour = header.Hour;
  info.Minute = header.Minute;
  info.Second = header.Second;
  info.Capability = header.Capability;
  return info;
}

// The fields that both layouts have, in whatever place.
template <typename Header>
Header AddressedHeader(const TPktHeaderInfo& info) {
  Header header;
  header.OrigZone = info.Orig.Zone;
  header.OrigNet = info.Orig.Net;
  header.OrigNode = info.Orig.Node;
  header.OrigPoint = info.Orig.Point;
  header.DestZone = info.Dest.Zone;
  header.DestNet = info.Dest.Net;
  header.DestNode = info.Dest.Node;
  header.DestPoint = info.Dest.Point;
  StrToFixedField(info.Password, header.Password);
  return header;
}

Pkt22Header Type22Header(const TPktHeaderInfo& info) {
  auto header = AddressedHeader<Pkt22Header>(info);
  StrToFixedField(info.OrigDomain, header.OrigDomain);
  StrToFixedField(info.DestDomain, header.DestDomain);
  return header;
}

PktHeader Type2PlusHeader(const TPktHeaderInfo& info, FileTime now) {
  GVDateTime stamp{info.Year, info.Month, info.Day, info.Hour, info.Minute, info.Second};
  if (info.Year == 0) {
    stamp = UnpackFileTime(now);
    // The unpacked month counts from 1 and the stored one from 0, so March goes from 3 to 2. A
    // month that came with the info is in stored form already and must not be lowered.
    --stamp.Month;
  }
  auto header = AddressedHeader<PktHeader>(info);
  // Zones stand in two places in type 2+. A reader that knows only type 2 finds them here.
  header.QOrigZone = info.Orig.Zone;
  header.QDestZone = info.Dest.Zone;
  header.Year = stamp.Year;
  header.Month = stamp.Month;
  header.Day = stamp.Day;
  header.Hour = stamp.Hour;
  header.Minute = stamp.Min;
  header.Second = stamp.Sec;
  return header;
}

}  // namespace

TPktHeaderInfo FillHeaderInfo(const netaddress& orig, const netaddress& dest, std::string_view password) {
  TPktHeaderInfo info;
  info.Kind = TPktType::ptType2Plus;
  info.Orig = orig;
  info.Dest = dest;
  info.Password = password;
  // Tells readers of the info what the kind implies. Encoding does not look at it, but takes the
  // default of PktHeader. Year is left at 0, so that the header gets the time of writing.
  info.Capability = kType2PlusCapability;
  return info;
}

TPktHeaderInfo FillHeaderInfo22(const netaddress& orig, const netaddress& dest, std::string_view password,
                                std::string_view origDomain, std::string_view destDomain) {
  TPktHeaderInfo info = FillHeaderInfo(orig, dest, password);
  info.Kind = TPktType::ptType22;
  info.Capability = 0;
  info.OrigDomain = origDomain;
  info.DestDomain = destDomain;
  return info;
}

TPktType DetectPktType(std::string_view bytes) {
  const auto header = HeaderFrom<PktHeader>(bytes);
  const bool isVersion2 = header.PacketType == kPacketVersion;
  // Must be tested before type 2+: where that has its capability words, a 2.2 header has
  // characters of its first domain, which could pass for them.
  if (isVersion2 && HeaderFrom<Pkt22Header>(bytes).SubVersion == kSubVersion22) return TPktType::ptType22;

  const bool capabilityIsValid = header.Capability == WordOf(header.CapabilityCopyHigh, header.CapabilityCopyLow);
  // Two zero words agree as well, so the bit is needed too. Such a header is type 2 if its version
  // is 2.
  if (capabilityIsValid && (header.Capability & kType2PlusCapability) != 0) return TPktType::ptType2Plus;
  return isVersion2 ? TPktType::ptType2 : TPktType::ptUnknown;
}

TPktHeaderInfo DecodePktHeader(std::string_view bytes) {
  const TPktType kind = DetectPktType(bytes);
  return kind == TPktType::ptType22 ? InfoOf(HeaderFrom<Pkt22Header>(bytes))
                                    : InfoOf(HeaderFrom<PktHeader>(bytes), kind);
}

std::string EncodePktHeader(const TPktHeaderInfo& info, FileTime now) {
  if (info.Kind == TPktType::ptType22) return std::string(BytesOf(Type22Header(info)));
  PktHeader header = Type2PlusHeader(info, now);
  if (info.Orig.Point != 0) {
    // Net 100 with point 5 is written as OrigNet 65535, AuxNet 100 and OrigPoint 5, from which
    // InfoOf restores net 100.
    header.AuxNet = info.Orig.Net;
    header.OrigNet = kPointNet;
  }
  return std::string(BytesOf(header));
}

}  // namespace gorvan
