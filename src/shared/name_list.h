#pragma once

#include <cstdint>
#include <unordered_set>

#include "shared/crc32.h"

namespace gorvan {

// The names that a run has already handled, kept as their CRC-32. Case matters, and two names with one CRC are one.
class LListObj {
 public:
  // With AutoAdd::Yes one look-up both asks whether a name was seen and marks it as seen.
  enum class AutoAdd { No, Yes };

  explicit LListObj(AutoAdd autoAdd = AutoAdd::Yes) : autoAdd_(autoAdd) {}

  // Whether the value was there before the call.
  bool Contains(std::uint32_t value) {
    return autoAdd_ == AutoAdd::Yes ? !values_.insert(value).second : values_.contains(value);
  }

  void Add(std::uint32_t value) { values_.insert(value); }

 private:
  AutoAdd autoAdd_;
  std::unordered_set<std::uint32_t> values_;
};

}  // namespace gorvan
