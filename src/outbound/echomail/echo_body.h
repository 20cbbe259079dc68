// The lines of a message from a packet, taken apart once for the copy that is stored and the one that is passed on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "shared/address.h"

namespace gorvan {

class EchoBody {
 public:
  // The text after its AREA line. It must outlive this.
  explicit EchoBody(std::string_view text);

  // The SEEN-BY lines that close the message. One that stands in the body above them is text like any other.
  std::vector<std::string_view> ClosingSeenBys() const;

  // The message as it came, with the info block before its first line that is not a kludge. Its closing SEEN-BY lines
  // are kept as kludges with `hideSeenBy`, and otherwise left out.
  std::string StoredText(bool hideSeenBy, std::string_view infoBlock) const;
  // The message without TID kludges, and with these SEEN-BY lines and the PATH that `own` has joined in place of its
  // closing block. Lines end in CR.
  std::string ExportText(std::string_view seenByLines, const netaddress& own) const;

 private:
  std::size_t size_ = 0;
  std::vector<std::string_view> lines_;
  // Where the closing block begins.
  std::size_t tail_ = 0;
};

}  // namespace gorvan
