// Outlook's mailbox pair: a message file (.MBX) with a record for each mail, and its index (.IDX).
// The fields named Fixed mean something to Outlook only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/internet/client/mail.h"
#include "shared/files/file.h"

namespace gorvan::internet {

struct ol_msgfileheader {
  Chars<4> MbxMagic{'J', 'M', 'F', '6'};
  Bytes<4> MbxVersion{3, 0, 1, 0};
  Le<std::int32_t> MbxCount;
  Le<std::int32_t> MbxLastNo;
  Le<std::uint32_t> MbxEnd;
  Bytes<64> Kept{};
};
static_assert(sizeof(ol_msgfileheader) == 84);

// The mail's text follows, and zeros up to a multiple of four bytes.
struct ol_msgrecheader {
  Bytes<4> RecHeadMark{0x00, 0x7F, 0x00, 0x7F};
  Le<std::int32_t> RecHeadNo;
  Le<std::uint32_t> RecHeadLen;  // with this head and the zeros
  Le<std::uint32_t> RecHeadTextLen;
};
static_assert(sizeof(ol_msgrecheader) == 16);

struct ol_indexheader {
  Chars<4> IdxMagic{'J', 'M', 'F', '9'};
  Le<std::int32_t> IdxVersion = 0x00010004;
  Le<std::int32_t> IdxCount;
  Le<std::uint32_t> IdxEnd;
  Le<std::int32_t> IdxFixed1 = 1;
  Le<std::int32_t> IdxFixed2 = 0x00010010;
  Bytes<56> Kept{};
};
static_assert(sizeof(ol_indexheader) == 80);

enum class OeRecordFlag : std::uint32_t { Taken = 1, NewMail = 14 };

// How every index record begins. The values are those of a new one.
struct OeIndexFields {
  OptionBits<OeRecordFlag> RecFlags{OeRecordFlag::NewMail};
  Bytes<4> Zero4{};
  Le<std::int32_t> RecMsgNo;
  Le<std::uint32_t> RecPos;
  Le<std::uint32_t> RecSize;
  Le<std::uint32_t> RecMsgStart;
  Le<std::uint32_t> RecMsgLen;

  Le<std::uint32_t> RecSize2;
  Le<std::uint16_t> Fixed32 = 1;
  char RecMark = '(';
  std::uint8_t Fixed35 = 16;
  Bytes<6> Zero36{};
  Le<std::uint32_t> MsgLength;
  Le<std::int32_t> Fixed46 = 136;
  Le<std::uint16_t> Fixed50 = 1;
  Bytes<6> Zero52{};
  Le<std::uint32_t> MsgLength2;
  Bytes<4> Zero62{};
  Le<std::uint16_t> Fixed66 = 1;
  Bytes<54> Zero68{};
  Le<std::uint32_t> HeaderLength;
  Le<std::uint32_t> MsgLength3;
  Bytes<8> Zero130{};
  Le<std::uint16_t> Fixed138 = 1;
  Bytes<46> Zero140{};
  Le<std::uint32_t> RecTextSize;
  Le<std::int32_t> RecExtra;

  constexpr bool HasOptionalBlock() const { return RecExtra == 2 || (RecMark != '(' && RecMark != ' '); }
};
static_assert(sizeof(OeIndexFields) == 194 && offsetof(OeIndexFields, RecSize2) == 28 &&
              offsetof(OeIndexFields, MsgLength2) == 58 && offsetof(OeIndexFields, HeaderLength) == 122 &&
              offsetof(OeIndexFields, RecTextSize) == 186);

struct ol_indexrecord {
  OeIndexFields Fields;
  Bytes<184> OptionalBlock{};
  Bytes<18> SecondBlock{};
  std::array<std::string, 9> Texts;
};

// The index that belongs to a message file.
Path OeIndexOf(const Path& mailbox);

// Begins an empty message file.
IoResult OeWriteMboxHeader(File& mailbox);
// Completes the record of the mail with which the message file ends, and gives its head.
Result<ol_msgrecheader> OeWriteMessageHeader(File& mailbox, const MailPlace& place);

std::optional<ol_indexheader> OeReadIndexHeader(const File& index);
// Takes only the count and the kept bytes from the header it is given.
IoResult OeWriteIndexHeader(File& index, const ol_indexheader& header);
// Nothing at the end of the file, and for a record that does not add up. The next one lies RecSize further on.
std::optional<ol_indexrecord> OeReadIndexRecord(const File& index, std::int64_t offset);
// Adds the record, with its position and sizes filled in, and counts it in the header.
IoResult OeWriteIndexRecord(File& index, ol_indexrecord record);

// Adds the record of a mail that was just written. An empty index gets its header first.
IoResult OeAppendIndex(File& index, const SMTPobj& mail, const MailPlace& place, const ol_msgrecheader& head,
                       std::string_view clientText);

}  // namespace gorvan::internet
