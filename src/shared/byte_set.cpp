#include "shared/byte_set.h"

#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

constexpr int kLastMember = 255;
constexpr std::string_view kRangeMark = "..";

std::uint8_t MemberFrom(std::string_view text) {
  return static_cast<std::uint8_t>(ParseNumber<std::uint64_t>(text).value_or(0));
}

}  // namespace

ByteSet StrToByteSet(std::string_view text) {
  ByteSet set;
  while (!text.empty()) {
    const std::string_view item = SplitFirstWord(text, ',');
    if (const std::size_t mark = item.find(kRangeMark); mark != std::string_view::npos) {
      set = set | ByteSet::Range(MemberFrom(item.substr(0, mark)), MemberFrom(item.substr(mark + kRangeMark.size())));
    } else {
      set.Include(MemberFrom(item));
    }
  }
  return set;
}

std::string ByteSetToStr(const ByteSet& set) {
  std::string text;
  for (int n = 0; n <= kLastMember; ++n) {
    if (!set.Has(n)) continue;
    const int first = n;
    while (n < kLastMember && set.Has(n + 1)) ++n;
    text += Concat(text.empty() ? "" : ",", first);
    if (n > first) text += Concat(n == first + 1 ? "," : kRangeMark, n);
  }
  return text;
}

}  // namespace gorvan
