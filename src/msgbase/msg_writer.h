// What a kind of message base gives the Poster in order to be posted to.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "msgbase/message_text.h"
#include "msgbase/packet_record.h"

namespace gorvan {

// One message to store: a whole posting, or one of its parts. No text in it holds a NUL, and lines end in one CR.
struct MsgPart {
  // With the subject and flavours of this part.
  const PacketRecord& Header;
  // The header's DateWritten or, when that is 0, the present.
  FileTime Date = 0;

  // The five pieces of the text, in order. Any of them may be empty.
  std::string_view Kludges;
  std::string_view ContHeader;   // in every part but the first
  std::string_view Body;         // may hold kludge and SEEN-BY lines of its own
  std::string_view ContTrailer;  // in every part but the last
  std::string_view TearOrigin;

  // The pieces joined.
  std::string Text() const;
};

// A writer keeps what it has opened until it is closed. That happens at the end of each posting or, within a
// Poster::Batch, at the end of the batch; so it should put a bound on how many files it holds.
class MsgWriter {
 public:
  virtual ~MsgWriter() = default;

  // Stores the message whole; or else logs why not, leaves nothing of it behind and returns false.
  [[nodiscard]] virtual bool Write(const MsgPart& part) = 0;
  // Closes and unlocks everything. False, after a log line, when what was written may not have been stored. Also called
  // when nothing is open.
  [[nodiscard]] virtual bool Close() { return true; }
};

// The writer of internet mail numbers its mails itself and sends no kludges, so it is given the message whole.
using InternetWriter = std::function<bool(const PacketRecord& hdr, const MessageText& text)>;

// "Report" for the part of index 0, "Report (part 2)" for the next.
std::string PartSubject(std::string_view subject, std::size_t index);

}  // namespace gorvan
