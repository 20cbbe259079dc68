#pragma once

#include <cstddef>
#include <string_view>

#include "reports/templates/template_file.h"

namespace gorvan::apl {

// How far the expansion of a template has come.
class TemplateCursor {
 public:
  // What is still to be delivered of the line that was fetched last.
  std::string_view Pending;

  // Makes the next line pending; false at the end of the template.
  bool Fetch(const TemplateList& lines, bool hasOverflowText);

  // The line after the one that was fetched last.
  std::size_t NextLine() const { return next_; }
  void GoTo(std::size_t line);
  // Has the line that was fetched last come again, unless it has done so too often: it may be refilling the overflow
  // text that keeps it going.
  void RepeatLine();

 private:
  std::size_t next_ = 0;
  bool repeatWanted_ = false;
  std::size_t repeats_ = 0;
};

}  // namespace gorvan::apl
