// The records of an EzyCom base: a header file and a text file for each area, a hundred areas to a subdirectory, and
// three files beside the subdirectories that all areas share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "shared/address.h"
#include "shared/fields.h"

namespace gorvan {

enum class EzyAttr : std::uint8_t {
  Deleted = 0x01,
  Bit1 = 0x02,
  Private = 0x08,
  Received = 0x10,
  UnsentEcho = 0x20,
  Local = 0x40,
  Bit7 = 0x80,
};

using EzyNetAddress = netaddress;

// Record n of the header file, from 0, is message number n + 1.
struct EzyMsgHdrRecord {
  Le<std::uint16_t> ReplyTo;
  Le<std::uint16_t> NextReply;
  Le<std::int32_t> TextOffset;
  Le<std::int32_t> TextLength;  // with the final NUL
  EzyNetAddress DestAddr;
  EzyNetAddress OrigAddr;
  Le<std::uint16_t> Cost;
  OptionBits<EzyAttr> MsgAttr;
  std::uint8_t NetAttr = 0;
  std::uint8_t ExtAttr = 0;
  Le<std::uint32_t> PostDate;  // a DOS stamp
  Le<std::uint32_t> RecvDate;
  ShortString<35> ToName;
  ShortString<35> FromName;
  ShortString<72> Subject;

  bool IsDeleted() const { return MsgAttr.Has(EzyAttr::Deleted); }
  bool IsReceived() const { return MsgAttr.Has(EzyAttr::Received); }
  bool IsLocal() const { return MsgAttr.Has(EzyAttr::Local); }
};
static_assert(sizeof(EzyMsgHdrRecord) == 186 && offsetof(EzyMsgHdrRecord, PostDate) == 33);

// MSGFAST.BBS, the messages of all areas by addressee.
struct EzyMsgFastRecord {
  Le<std::uint32_t> NameCrc;
  Le<std::uint16_t> Area;
  Le<std::uint16_t> MsgNum;
};
static_assert(sizeof(EzyMsgFastRecord) == 8);

struct TEzyComMessage : EzyMsgHdrRecord {
  std::uint16_t MsgNum = 0;
  std::uint16_t Board = 0;
  // Without its final NUL.
  std::string Text;
};

}  // namespace gorvan
