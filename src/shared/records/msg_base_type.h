// The kinds of message base, and where in one of them a message area lies.
#pragma once

#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

enum class MsgBaseType : std::uint8_t {
  Hudson,
  Pkt,
  Msg,
  EzyCom,
  Squish,
  Jam,
  PCBoard,
  GoldBase,
  WildCat,
  Internet,
  Null,  // no area
  Netmail,
};

// A message area to write into. It is not usable while the field that its type needs is empty.
struct MsgAreaRec {
  MsgBaseType BaseType{};
  Le<std::uint16_t> Board;   // Hudson, EzyCom, GoldBase
  ShortString<60> BasePath;  // Msg, Squish, Jam, PCBoard; the e-mail address for Internet
  ShortString<40> BaseName;  // the echo tag; Pkt needs it
};
static_assert(sizeof(MsgAreaRec) == 105);

}  // namespace gorvan
