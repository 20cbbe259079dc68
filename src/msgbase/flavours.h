// What a message is marked with: the flavours that the program works with, and the attribute word that files carry.
#pragma once

#include <cstdint>

#include "shared/fields.h"

namespace gorvan {

enum class FlavourType : std::uint32_t {
  // Outbound flavours and mailer actions
  Crash = 1U << 0,
  Normal = 1U << 1,
  Direct = 1U << 2,
  Hold = 1U << 3,
  Immediate = 1U << 4,
  Truncate = 1U << 5,
  Standard = 1U << 6,
  Zapp = 1U << 7,
  // Message attributes
  Attach = 1U << 8,
  Pvt = 1U << 9,
  Lcl = 1U << 10,
  KillSent = 1U << 11,
  Rcvd = 1U << 12,
};
using FlavourTypeSet = OptionBits<FlavourType>;

// The attribute word of FTS-0001.
enum class MsgAttribute : std::uint16_t {
  Private = 0x0001,
  Crash = 0x0002,
  Received = 0x0004,
  Sent = 0x0008,
  FileAttached = 0x0010,
  KillSent = 0x0080,
  Local = 0x0100,
  Hold = 0x0200,
  FileRequest = 0x0800,
};
using MsgAttributes = OptionBits<MsgAttribute>;

// Only Pvt, Crash, Attach, KillSent, Lcl and Hold are carried over, in either direction. A stranger's attribute word is
// not to be believed: with Lcl and Attach, the mailer sends whatever file his subject names.
MsgAttributes FlavoursToAttribute(FlavourTypeSet flavours);
FlavourTypeSet AttributeToFlavours(MsgAttributes attributes);

}  // namespace gorvan
