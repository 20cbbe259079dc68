#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

// The inbound files that this run has set aside as not complete yet, so that the clean-up leaves them where they are.
class PendingTicFiles {
 public:
  static constexpr std::size_t kMaxNames = 512;

  // A full list ignores the name.
  void AddPendingTicFile(std::string_view name);
  // Whole names are compared, ignoring case.
  bool NotInPendingList(std::string_view name) const;
  void FreePendingTicFiles() { names_.clear(); }

 private:
  std::vector<std::string> names_;
};

}  // namespace gorvan
