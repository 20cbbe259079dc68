// A PCBoard message in memory, and its blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "msgbase/bases/pcboard/pcboard_format.h"

namespace gorvan {

struct TPCBoardMessage {
  std::int64_t MsgNum = 0;
  std::int64_t ReplyTo = 0;
  // Names are stored in upper case and cut to 25 characters, a subject to 60.
  std::string FromName;
  std::string ToName;
  std::string Subject;
  std::optional<GVDateTime> MsgDateTime;
  char Status = pcboard::kPublic;
  char ActiveFlag = pcboard::kActive;
  char EchoFlag = pcboard::kEchoed;
  std::uint8_t TagFlags = 0;
  std::string Password;
  std::int64_t ReplyDate = 0;
  std::uint8_t ExtHdrFlags = 0;
  // Lines end in CR. The character that stands for a line end on disk cannot be stored: it reads back as one.
  std::string Text;

  // How long Text may be beside this subject.
  std::size_t TextCapacity() const;
};

// The header and text blocks of an active message whose text fits, under that number and date.
std::string MessageToBlocks(const TPCBoardMessage& message, std::int64_t number, const GVDateTime& moment);

// The text of text blocks, extended headers included.
std::string BlocksToText(std::string_view blocks);

// Extended headers for subject, addressee and author are taken out of the text and replace the header's fields.
TPCBoardMessage ToMessage(const PCBMsgRec& header, std::string_view text);

}  // namespace gorvan
