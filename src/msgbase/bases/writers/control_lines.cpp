/*
 * Parts message text into a body and its control lines, one line at a time, and looks up single
 * kludge values in such lines.
 */
#include "msgbase/bases/writers/control_lines.h"

#include "msgbase/kludge_lines.h"
#include "shared/text/strings.h"

namespace gorvan {

SplitText ExtractSeenByPath(std::string_view text) {
  SplitText split;
  split.Body.reserve(text.size());
  while (!text.empty()) {
    const std::string_view rest = text;
    const std::string_view line = SplitFirstWord(text, '\r');
    if (IsKludgeLine(line) || line.starts_with(kSeenByPrefix)) {
      split.Control.append(line) += '\r';
    } else {
      // Taken from rest to keep the CR; substr stops at the end, so a last line without one gets
      // none.
      split.Body += rest.substr(0, line.size() + 1);
    }
  }
  return split;
}

SplitText SplitPart(const MsgPart& part) {
  SplitText split = ExtractSeenByPath(part.Body);
  split.Body.insert(0, part.ContHeader).append(part.ContTrailer).append(part.TearOrigin);
  return split;
}

std::optional<std::string_view> KludgeValue(std::string_view key, std::string_view control) {
  const std::size_t found = control.find(key);
  if (found == std::string_view::npos) return std::nullopt;
  std::string_view rest = TrimmedLeftView(control.substr(found + key.size()), {' '});
  // A key with nothing after it gives an empty value, not nullopt.
  return UpToNul(SplitFirstWord(rest, '\r'));
}

}  // namespace gorvan
