// The records of the Hudson base and of GoldBase, which is the same with wider numbers: five files in one directory,
// shared by all boards. Record n of the header file, of the index and of the addressee index describe one message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

// One byte wide, and so is MsgAttr in the Hudson header.
enum class HudsonAttr : std::uint8_t {
  Deleted = 0x01,
  Private = 0x08,
  Received = 0x10,
  UnsentEcho = 0x20,
  Local = 0x40
};
// The same bits in two bytes. The width of this type is that of MsgAttr in the GoldBase header, so
// narrowing it would shift the fields after it.
enum class GoldBaseAttr : std::uint16_t {
  Deleted = 0x01,
  Private = 0x08,
  Received = 0x10,
  UnsentEcho = 0x20,
  Local = 0x40,
};

struct HudsonFormat {
  using Number = std::uint16_t;  // of messages and text blocks
  using Small = std::uint8_t;    // of boards
  using Attr = HudsonAttr;
  // Sets the length of BoardMsgs and with it the size of MSGINFO: 3 * 2 + 200 * 2 = 406 bytes.
  static constexpr std::size_t kBoards = 200;
  // The one above marks deleted messages.
  static constexpr std::int64_t kLastNumber = 0xFFFE;
  static constexpr std::string_view kExtension = ".BBS";
  static constexpr std::string_view kHeaderBackup = "MSGHDR.BAK";
  static constexpr std::string_view kTextBackup = "MSGTXT.BAK";
};

struct GoldBaseFormat {
  using Number = std::int32_t;
  using Small = std::uint16_t;
  using Attr = GoldBaseAttr;
  static constexpr std::size_t kBoards = 500;
  // The largest value of the signed number type. The deleted mark is -1 here, so no number has to
  // be set aside for it.
  static constexpr std::int64_t kLastNumber = 0x7FFFFFFF;
  static constexpr std::string_view kExtension = ".DAT";
  static constexpr std::string_view kHeaderBackup = "MSGHDR.HBK";
  static constexpr std::string_view kTextBackup = "MSGTXT.TBK";
};

// MSGINFO
template <typename Format>
struct BoardInfoRec {
  Le<typename Format::Number> LowestMsg;  // 0 while there is none
  Le<typename Format::Number> HighestMsg;
  Le<typename Format::Number> ActiveMsgs;
  // Board b is at b - 1, so board 200 is at 199 and board 0 has no counter. The counters are 16
  // bits wide in both formats.
  std::array<Le<std::uint16_t>, Format::kBoards> BoardMsgs{};  // board 1 first
};

// MSGIDX
template <typename Format>
struct BoardIdxRec {
  // All bits set: 65535 for the unsigned Hudson number, -1 for the signed GoldBase one.
  static constexpr auto kDeleted = static_cast<typename Format::Number>(-1);

  Le<typename Format::Number> MsgNum;
  Le<typename Format::Small> Board;
};

// MSGHDR
template <typename Format>
struct BoardHdrRec {
  Le<typename Format::Number> MsgNum;
  Le<typename Format::Number> ReplyTo;
  Le<typename Format::Number> NextReply;
  Le<std::uint16_t> TimesRead;
  Le<typename Format::Number> StartBlock;
  // In blocks of up to 255 characters. It is 16 bits wide in both formats, so a text has at most
  // 65535 * 255 = 16711425 characters.
  Le<std::uint16_t> BlockCount;
  Le<std::uint16_t> DestNet;
  Le<std::uint16_t> DestNode;
  Le<std::uint16_t> OrigNet;
  Le<std::uint16_t> OrigNode;
  std::uint8_t DestZone = 0;
  std::uint8_t OrigZone = 0;
  Le<std::uint16_t> Cost;
  OptionBits<typename Format::Attr> MsgAttr;
  Le<typename Format::Small> NetAttr;
  Le<typename Format::Small> Board;
  ShortString<5> PostTime;  // HH:MM
  // TextToDate puts the two-digit year between 1950 and 2049, so 50 is 1950 and 49 is 2049.
  ShortString<8> PostDate;  // MM-DD-YY
  ShortString<35> ToName;
  ShortString<35> FromName;
  ShortString<72> Subject;

  bool IsDeleted() const { return MsgAttr.Has(Format::Attr::Deleted); }
  bool IsReceived() const { return MsgAttr.Has(Format::Attr::Received); }
  bool IsLocal() const { return MsgAttr.Has(Format::Attr::Local); }
};

// MSGTXT
using BoardTextBlock = ShortString<255>;
// MSGTOIDX
using BoardToIdxRec = ShortString<35>;

// The header record is the base part, so a message can be passed as a header. Text is no part of
// that record.
template <typename Format>
struct BoardMessage : BoardHdrRec<Format> {
  std::string Text;
};

using HudsonInfoRec = BoardInfoRec<HudsonFormat>;
using HudsonIdxRec = BoardIdxRec<HudsonFormat>;
using HudsonHdrRec = BoardHdrRec<HudsonFormat>;
using THudsonMessage = BoardMessage<HudsonFormat>;
static_assert(sizeof(HudsonInfoRec) == 406 && sizeof(HudsonIdxRec) == 3);
// 24 bytes before MsgAttr, 3 for the attributes and the board, and 160 for the strings with their
// length bytes: 6 + 9 + 36 + 36 + 73.
static_assert(sizeof(HudsonHdrRec) == 187 && offsetof(HudsonHdrRec, MsgAttr) == 24);

using GoldBaseInfoRec = BoardInfoRec<GoldBaseFormat>;
using GoldBaseIdxRec = BoardIdxRec<GoldBaseFormat>;
using GoldBaseHdrRec = BoardHdrRec<GoldBaseFormat>;
using TGoldBaseMessage = BoardMessage<GoldBaseFormat>;
static_assert(sizeof(GoldBaseInfoRec) == 1012 && sizeof(GoldBaseIdxRec) == 6);
// Here 32 + 6 + 160, the strings being the same.
static_assert(sizeof(GoldBaseHdrRec) == 198 && offsetof(GoldBaseHdrRec, MsgAttr) == 32);

}  // namespace gorvan
