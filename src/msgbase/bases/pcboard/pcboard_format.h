// The records of a PCBoard base: a message file of 128-byte blocks, and an index in one of two formats.
// Character fields are padded with blanks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "msgbase/bases/pcboard/mbf.h"
#include "shared/fields.h"
#include "shared/time/date.h"

namespace gorvan {
namespace pcboard {

inline constexpr std::int64_t kBlockSize = 128;
inline constexpr char kLineEnd = '\xE3';

// Of ActiveFlag.
inline constexpr char kActive = '\xE1';
inline constexpr char kKilled = '\xE2';
constexpr bool IsActive(char flag) { return flag == kActive; }
constexpr bool IsKilled(char flag) { return flag == kKilled; }

// Of Status.
inline constexpr char kPublic = ' ';
inline constexpr char kPrivate = '*';
constexpr bool IsOneOf(char status, std::string_view statuses) { return statuses.find(status) != statuses.npos; }
constexpr bool IsRead(char status) { return IsOneOf(status, "#+-^`"); }

// Of EchoFlag, TagFlags and ExtHdrFlags.
inline constexpr char kEchoed = 'E';
inline constexpr std::uint8_t kTagged = 0x40;
inline constexpr std::uint8_t kHasSubjectHeader = 0x04;

// Without the blanks and NULs at its end.
std::string FieldToStr(std::span<const char> field);
void StrToField(std::string_view text, std::span<char> field);

// Years run from 1980 to 2079.
std::optional<GVDateTime> FieldsToDateTime(std::span<const char> date, std::span<const char> time);
void DateTimeToFields(const GVDateTime& moment, std::span<char> date, std::span<char> time);
// The day number of the index: 1 for 1 January 1900, and 0 again on 6 June 2079.
std::uint16_t DateToJulian(const GVDateTime& date);

}  // namespace pcboard

// The first block.
struct PCBBaseRec {
  Mbf HighMsgNum;
  Mbf LowMsgNum;  // also the number of the first index entry
  Mbf NumActive;
  Mbf NumCallers;
  Chars<6> LockStatus{};
  Bytes<106> Reserved{};
};
static_assert(sizeof(PCBBaseRec) == pcboard::kBlockSize);

// The first block of a message; its text fills the others.
struct PCBMsgRec {
  char Status = 0;
  Mbf MsgNumber;
  Mbf RefNumber;
  std::uint8_t NumBlocks = 0;  // this one included
  Chars<8> Date{};             // MM-DD-YY
  Chars<5> Time{};             // HH:MM
  Chars<25> ToField{};
  Mbf ReplyDate;
  Chars<5> ReplyTime{};
  char ReplyStatus = 0;
  Chars<25> FromField{};
  Chars<25> SubjField{};
  Chars<12> Password{};  // padded with NULs
  char ActiveFlag = 0;
  char EchoFlag = 0;
  Bytes<4> Reserved{};
  std::uint8_t ExtHdrFlags = 0;
  std::uint8_t TagFlags = 0;
};
static_assert(sizeof(PCBMsgRec) == pcboard::kBlockSize && offsetof(PCBMsgRec, ActiveFlag) == 120);

// A line of the text that holds what a header field is too short for.
struct PCBExtHdrRec {
  Chars<2> Ident{'\xFF', '@'};
  Chars<7> Function{};
  char Colon = ':';
  Chars<60> Descript{};
  char ExtStatus = 'N';
  char LineSep = pcboard::kLineEnd;
};
static_assert(sizeof(PCBExtHdrRec) == 72);

enum class TPCBIndexFormat { pcbIdxNew, pcbIdxOld };

// .IDX. All zero for a number without a message.
struct PCBIdxRec {
  Le<std::int32_t> Offset;  // negated for a killed message
  Le<std::int32_t> Num;
  Chars<25> ToField{};
  Chars<25> FromField{};
  char Status = 0;
  Le<std::uint16_t> Date;
  Bytes<3> Reserved{};
};
static_assert(sizeof(PCBIdxRec) == 64 && offsetof(PCBIdxRec, Date) == 59);

// .NDX
struct PCBOldIdxRec {
  Mbf Block;  // from 1; negated for a killed message, 0 for none
};
static_assert(sizeof(PCBOldIdxRec) == 4);

// The index entry of the message whose header lies at that offset.
PCBIdxRec IndexEntryOf(const PCBMsgRec& header, std::int64_t offset);

}  // namespace gorvan
