// The records of a Squish base: a data file (.SQD) with a chain of message frames, and its index (.SQI).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/address.h"
#include "shared/fields.h"
#include "shared/time/date.h"

namespace gorvan {

// At the start of the data file.
struct SqBaseHdr {
  Le<std::uint16_t> HdrLen;
  Bytes<2> Reserved{};
  Le<std::int32_t> NumMsg;
  Le<std::int32_t> HighMsg;
  Le<std::int32_t> SkipMsg;
  Le<std::uint32_t> HighWater;
  Le<std::uint32_t> Uid;  // the next id to hand out, not the last
  NulString<80> BaseName;
  Le<std::int32_t> BeginFrame;
  Le<std::int32_t> LastFrame;
  Le<std::int32_t> FreeFrame;
  Le<std::int32_t> LastFreeFrame;
  Le<std::int32_t> EndFrame;
  Le<std::int32_t> MaxMsg;
  Le<std::uint16_t> KeepDays;
  Le<std::uint16_t> FrameHdrSize;
  Bytes<124> Reserved2{};
};
static_assert(sizeof(SqBaseHdr) == 256 && offsetof(SqBaseHdr, BeginFrame) == 104 &&
              offsetof(SqBaseHdr, FrameHdrSize) == 130);

inline constexpr std::uint32_t kSqFrameId = 0xAFAE4453;
inline constexpr std::uint16_t kSqMessageFrame = 0;

struct SqFrameHdr {
  Le<std::uint32_t> Id;
  Le<std::int32_t> NextFrame;
  Le<std::int32_t> PrevFrame;
  Le<std::int32_t> FrameLength;  // the room behind this header
  Le<std::int32_t> MsgLength;    // what is used of it: message header, control information and text
  Le<std::int32_t> CtrlLength;
  Le<std::uint16_t> FrameType;
  Bytes<2> Reserved{};
};
static_assert(sizeof(SqFrameHdr) == 28);

enum class SqAttr : std::uint32_t { Private = 0x0001, Read = 0x0004, Local = 0x0100 };

using SqAddress = netaddress;

// A DOS stamp with the date first.
struct SqStamp {
  Le<std::uint16_t> Date;
  Le<std::uint16_t> Time;
};

inline SqStamp SquishDateStamp(const GVDateTime& moment) {
  const std::uint32_t stamp = DateToDos(moment);
  return {DosDateWord(stamp), DosTimeWord(stamp)};
}

// Follows the frame header; control information and text follow it.
struct SqMsgHdr {
  OptionBits<SqAttr> Attr;
  NulString<36> From;
  NulString<36> To;
  NulString<72> Subj;
  SqAddress Orig;
  SqAddress Dest;
  SqStamp DateWritten;
  SqStamp DateArrived;
  Le<std::int16_t> UtcOffset;
  Le<std::uint32_t> ReplyTo;
  std::array<Le<std::uint32_t>, 10> Replies{};
  NulString<20> FtsDate;
};
static_assert(sizeof(SqMsgHdr) == 238 && offsetof(SqMsgHdr, DateWritten) == 164 && offsetof(SqMsgHdr, FtsDate) == 218);

// How a frame that holds a message begins.
struct SqFrameHead {
  SqFrameHdr Frame;
  SqMsgHdr Message;
};
static_assert(sizeof(SqFrameHead) == 266);

struct SqIdxRec {
  Le<std::int32_t> Offset;
  Le<std::uint32_t> UMsgId;
  Le<std::uint32_t> Hash;  // of the addressee
};
static_assert(sizeof(SqIdxRec) == 12);

struct TSquishMessage : SqMsgHdr {
  // Stays the same for the life of the message; reply links and last-read pointers hold it.
  std::uint32_t UMsgId = 0;
  // As stored: kludges that each begin with character 1, without line ends, and usually a final NUL.
  std::string Ctrl;
  // Without its final NUL.
  std::string Text;
};

}  // namespace gorvan
