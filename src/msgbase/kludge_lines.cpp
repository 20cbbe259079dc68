#include "msgbase/kludge_lines.h"

#include <algorithm>

#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The search for a line end looks no further at a time, so that a text without one of the two characters is not
// searched to its end for every line.
constexpr std::size_t kSearchWindow = 128;

std::size_t LineLength(std::string_view text) {
  for (std::size_t start = 0; start < text.size(); start += kSearchWindow) {
    const std::string_view window = text.substr(start, kSearchWindow);
    const std::size_t cr = window.find('\r');
    const std::size_t end = std::min(cr, window.substr(0, cr).find('\n'));
    if (end != std::string_view::npos) return start + end;
  }
  return text.size();
}

std::string_view WithoutDomain(std::string_view address) { return address.substr(0, address.find('@')); }

std::string_view TakeWord(std::string_view& rest) {
  rest = TrimmedLeftView(rest);
  return SplitFirstWord(rest);
}

}  // namespace

std::string_view TakeLine(std::string_view& rest) {
  const std::string_view line = rest.substr(0, LineLength(rest));
  rest.remove_prefix(line.size());
  if (rest.starts_with('\r')) rest.remove_prefix(1);
  if (rest.starts_with('\n')) rest.remove_prefix(1);
  return line;
}

std::optional<Kludge> ParseKludge(std::string_view line) {
  if (!IsKludgeLine(line)) return std::nullopt;
  line.remove_prefix(1);
  const std::size_t nameEnd = line.find_first_of(": ");
  if (nameEnd == std::string_view::npos) return Kludge{line, {}};
  return Kludge{line.substr(0, nameEnd), TrimmedView(line.substr(nameEnd + 1))};
}

std::string_view LeadingKludgeBlock(std::string_view text) {
  std::string_view rest = text;
  while (IsKludgeLine(rest) || rest.starts_with(kAreaPrefix)) TakeLine(rest);
  return text.substr(0, text.size() - rest.size());
}

std::vector<Kludge> ReadKludges(std::string_view text) {
  std::vector<Kludge> kludges;
  while (!text.empty()) {
    if (const auto kludge = ParseKludge(TakeLine(text))) kludges.push_back(*kludge);
  }
  return kludges;
}

IntlAddresses SplitIntl(std::string_view value) {
  const std::string_view dest = TakeWord(value);
  const std::string_view orig = TakeWord(value);
  return {WithoutDomain(dest), WithoutDomain(orig)};
}

std::string_view MsgIdAddress(std::string_view value) {
  const std::string_view address = WithoutDomain(TakeWord(value));
  const bool isFidoNet =
      Contains(address, ':') && Contains(address, '/') && !Contains(address, '<') && !Contains(address, '>');
  return isFidoNet ? address : std::string_view();
}

}  // namespace gorvan
