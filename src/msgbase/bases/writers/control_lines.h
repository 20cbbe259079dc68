// For the bases that store kludge, SEEN-BY and PATH lines apart from the text.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "msgbase/msg_writer.h"

namespace gorvan {

struct SplitText {
  std::string Body;
  // Each line ends in a CR.
  std::string Control;
};

// Control lines are those that begin with character 1 or with "SEEN-BY:".
SplitText ExtractSeenByPath(std::string_view text);

// The same for the body of a part, which then gets its continuation, tear and origin lines. Its kludge block is left
// out.
SplitText SplitPart(const MsgPart& part);

// What follows the first occurrence of the key and any blanks, up to the next CR or NUL.
std::optional<std::string_view> KludgeValue(std::string_view key, std::string_view control);

}  // namespace gorvan
