// The records of a JAM base: headers with their subfields (.JHR), texts (.JDT) and an index (.JDX).
// Dates are seconds since 1970 UTC.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

inline constexpr Chars<4> kJamSignature{'J', 'A', 'M', '\0'};
inline constexpr std::uint16_t kJamRevision = 1;
// The CRC of an empty text, which also stands for "no password".
inline constexpr std::uint32_t kJamNoCrc = 0xFFFFFFFF;

// At the start of the header file.
struct JamHdrInfo {
  Chars<4> Signature{};
  Le<std::uint32_t> DateCreated;
  Le<std::uint32_t> ModCounter;
  Le<std::uint32_t> ActiveMsgs;
  Le<std::uint32_t> PasswordCrc;
  Le<std::uint32_t> BaseMsgNum;  // the number of the message of the first index record
  Bytes<1000> Reserved{};
};
static_assert(sizeof(JamHdrInfo) == 1024 && offsetof(JamHdrInfo, BaseMsgNum) == 20);

enum class JamAttr : std::uint32_t {
  Local = 0x00000001,
  Private = 0x00000004,
  Received = 0x00000008,
  Echomail = 0x01000000,
  Deleted = 0x80000000,
};

struct JamHdr {
  Chars<4> Signature{};
  Le<std::uint16_t> Revision;
  Bytes<2> Reserved{};
  Le<std::uint32_t> SubfieldLen;  // the bytes that follow this header
  Le<std::uint32_t> TimesRead;
  Le<std::uint32_t> MsgIdCrc;
  Le<std::uint32_t> ReplyCrc;
  Le<std::uint32_t> ReplyTo;
  Le<std::uint32_t> Reply1st;
  Le<std::uint32_t> ReplyNext;
  Le<std::uint32_t> DateWritten;
  Le<std::uint32_t> DateReceived;
  Le<std::uint32_t> DateProcessed;
  Le<std::uint32_t> MessageNumber;
  OptionBits<JamAttr> Attribute;
  Le<std::uint32_t> Attribute2;
  Le<std::int32_t> Offset;  // of the text
  Le<std::int32_t> TxtLen;
  Le<std::uint32_t> PasswordCrc;
  Le<std::uint32_t> Cost;
};
static_assert(sizeof(JamHdr) == 76 && offsetof(JamHdr, MessageNumber) == 48 && offsetof(JamHdr, Offset) == 60);

// A base may hold any other value too.
enum class JamField : std::uint16_t {
  OrigAddress = 0,
  DestAddress = 1,
  SenderName = 2,
  ReceiverName = 3,
  MsgId = 4,
  ReplyId = 5,
  Subject = 6,
  Pid = 7,
  FtsKludge = 2000,
  SeenBy2D = 2001,
  Path2D = 2002,
  Flags = 2003,
};

// Followed by its data.
struct JamSubField {
  Le<JamField> LoID;
  Le<std::uint16_t> HiID;
  Le<std::int32_t> DatLen;
};
static_assert(sizeof(JamSubField) == 8);

struct JamIdxRec {
  Le<std::uint32_t> UserCRC;  // of the addressee
  Le<std::int32_t> HdrOffset;
};
static_assert(sizeof(JamIdxRec) == 8);

// The index record of a number that has no message.
inline constexpr JamIdxRec kJamIndexGap{kJamNoCrc, -1};

// CRC-32 without the final inversion, and the same of the text in lower case.
std::uint32_t JamStrCrc32(std::string_view text);
std::uint32_t JamNameCrc(std::string_view name);

}  // namespace gorvan
