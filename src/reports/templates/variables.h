#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "reports/templates/macro_syntax.h"
#include "reports/templates/overflow_text.h"

namespace gorvan::apl {

// At most so many named texts. Names are compared exactly.
template <std::size_t Capacity>
class Variables {
 public:
  bool Full() const { return values_.size() == Capacity; }

  std::optional<std::string> Find(std::string_view name) const {
    const auto found = values_.find(name.substr(0, kNameLimit));
    if (found == values_.end()) return std::nullopt;
    return found->second;
  }

  // A new name is ignored when there is no room for it.
  void Set(std::string_view name, std::string_view value) {
    if (!Full() || Find(name)) values_[std::string(name.substr(0, kNameLimit))] = value.substr(0, kValueLimit);
  }

 private:
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace gorvan::apl
