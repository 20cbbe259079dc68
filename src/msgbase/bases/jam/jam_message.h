// A JAM message in memory, and its subfields.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "msgbase/bases/jam/jam_format.h"

namespace gorvan {

struct TJamSubFieldItem {
  JamField Id{};
  std::string Data;

  bool operator==(const TJamSubFieldItem&) const = default;
};

using TJamSubFields = std::vector<TJamSubFieldItem>;

struct TJamMessage : JamHdr {
  std::string SenderName;
  std::string ReceiverName;
  std::string Subject;
  std::string OrigAddr;
  std::string DestAddr;
  std::string MsgId;
  std::string ReplyId;
  std::string Pid;
  std::string Flags;
  // Every subfield as read. Those that have a member above are written from that member alone.
  TJamSubFields SubFields;
  std::string Text;
  std::int64_t HeaderOffset = 0;
};

// Sets the named members from the subfields; of several with one identifier the last holds.
void SubFieldsToMessage(TJamMessage& message);
// The named members that are not empty, then the other subfields, each once.
TJamSubFields MessageToSubFields(const TJamMessage& message);

std::string SubFieldsToBytes(const TJamSubFields& subFields);
// A length that runs past the end is cut down to it.
TJamSubFields BytesToSubFields(std::string_view bytes);

}  // namespace gorvan
