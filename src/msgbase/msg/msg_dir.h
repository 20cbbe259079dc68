#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "msgbase/msg/msg_file.h"
#include "msgbase/msg/msg_numbering.h"
#include "shared/time/clock.h"

namespace gorvan {

// A limit of 0 is no limit.
struct MsgPurgeRules {
  int MaxAgeDays = 0;
  int MaxRcvdAgeDays = 0;
  int MaxMsgs = 0;
  bool Renumber = false;
  // The headers of this area carry the date of arrival, without which MaxRcvdAgeDays deletes nothing.
  bool RcvdAge = false;
};

struct TMsgPackStats {
  int MsgsBefore = 0;
  int KeptCount = 0;
  int DeletedCount = 0;
  std::int64_t BytesBefore = 0;
  std::int64_t BytesAfter = 0;
};

// A message area that is a directory of *.MSG files. The lowest number is the oldest message, so an area that has
// reached 65535 takes no more until it is renumbered.
class TMsgDir {
 public:
  explicit TMsgDir(const Path& directory) : numbers_(directory.Text(), MsgNumbering::AfterLast::Fail) {}

  // Ends in "/".
  const std::string& Dir() const { return numbers_.Directory(); }
  // Lists the directory anew. 0 when it holds no message or cannot be listed.
  std::uint16_t HighestNumber();
  Path MsgFileName(std::uint16_t number) const { return numbers_.PathOf(number); }

  // The message's number. After a failure nothing of it is left; the failure IsNameTaken when the area is full.
  Result<std::uint16_t> WriteNewMessage(const TMsgMessage& message);
  std::string FullText() const { return numbers_.FullText(); }

  // Erases by count and age, and with an age limit also files without a whole header. What cannot be read or erased is
  // kept, and renumbering never replaces a file.
  TMsgPackStats Purge(FileTime now, const MsgPurgeRules& rules);

 private:
  MsgNumbering numbers_;
};

}  // namespace gorvan
