#include "config/databases/pending_tic_files.h"

#include <algorithm>

#include "shared/text/strings.h"

namespace gorvan {

void PendingTicFiles::AddPendingTicFile(std::string_view name) {
  if (names_.size() < kMaxNames) names_.emplace_back(name);
}

bool PendingTicFiles::NotInPendingList(std::string_view name) const {
  return std::none_of(names_.begin(), names_.end(),
                      [name](const std::string& pending) { return EqualsNoCase(pending, name); });
}

}  // namespace gorvan
