#include "reports/templates/template_cursor.h"

#include <utility>

#include "reports/templates/overflow_text.h"

namespace gorvan::apl {

bool TemplateCursor::Fetch(const TemplateList& lines, bool hasOverflowText) {
  if (std::exchange(repeatWanted_, false) && hasOverflowText) {
    ++repeats_;
    --next_;
  } else {
    repeats_ = 0;
    while (next_ < lines.size() && lines[next_].HasOverflow && !hasOverflowText) ++next_;
  }
  if (next_ >= lines.size()) return false;
  Pending = lines[next_++].Text;
  return true;
}

void TemplateCursor::GoTo(std::size_t line) {
  *this = {};
  next_ = line;
}

void TemplateCursor::RepeatLine() { repeatWanted_ = repeats_ + 1 < OverflowText::kMaxContinuations; }

}  // namespace gorvan::apl
