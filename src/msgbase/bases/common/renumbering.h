#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "msgbase/bases/common/purge.h"

namespace gorvan {

// Keeps reply links on their messages when these are numbered 1, 2, 3 and so on in the order given.
class Renumbering {
 public:
  explicit Renumbering(std::span<const LiveMessage> messages) {
    numbers_.reserve(messages.size());
    for (const LiveMessage& message : messages) numbers_.emplace_back(message.Number, std::ssize(numbers_) + 1);
    std::sort(numbers_.begin(), numbers_.end());
  }

  // A link to a message that is gone becomes 0, which is no link.
  template <typename Number>
  void Follow(Le<Number>& link) const {
    const std::int64_t old = link;
    const auto found = std::lower_bound(numbers_.begin(), numbers_.end(), OldAndNew(old, 0));
    link = static_cast<Number>(old != 0 && found != numbers_.end() && found->first == old ? found->second : 0);
  }

 private:
  using OldAndNew = std::pair<std::int64_t, std::int64_t>;

  std::vector<OldAndNew> numbers_;
};

}  // namespace gorvan
