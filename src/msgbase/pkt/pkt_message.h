// A message as it is packed into a packet: a fixed head, then three names and the text, each ended by a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/flavours.h"
#include "shared/fields.h"

namespace gorvan {

inline constexpr std::uint16_t kPackedMessageType = 2;
// Stands where the next message would give its type.
inline constexpr std::string_view kClosingWord{"\0\0", 2};

struct PktRecord {
  Le<std::uint16_t> MessageType = kPackedMessageType;
  Le<std::uint16_t> OrigNode;
  Le<std::uint16_t> DestNode;
  Le<std::uint16_t> OrigNet;
  Le<std::uint16_t> DestNet;
  MsgAttributes Attribute;
  Le<std::uint16_t> Cost;
  NulString<20> DateTime;
};
static_assert(StoredRecord<PktRecord> && sizeof(PktRecord) == 34 && offsetof(PktRecord, DateTime) == 14);

struct TPktMessage {
  PktRecord Head;
  ShortString<35> ToName;
  ShortString<35> FromName;
  ShortString<71> Subject;
  // Whole, and when read, with the line ends that the sender used.
  std::string Text;
  // The file ended before the NUL of the text.
  bool IsCut = false;
};

}  // namespace gorvan
