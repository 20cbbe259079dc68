#pragma once

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "shared/fields.h"

namespace gorvan {

// How many more records an index may need than it has before that is taken for a damaged message number.
inline constexpr std::int64_t kLargestIndexGap = 250'000;

// An index being built in which record n belongs to message `first` + n, as in JAM and PCBoard.
template <StoredRecord Record>
class NumberedIndex {
 public:
  // `gap` is the record of a number without a message; `expected` about how many records there will be.
  NumberedIndex(std::int64_t first, const Record& gap, std::int64_t expected)
      : first_(first), gap_(gap), limit_(expected + kLargestIndexGap) {}

  // False for a number that is taken, lies before the first, or lies absurdly far behind it.
  [[nodiscard]] bool Place(std::int64_t number, const Record& record) {
    if (!Reaches(number)) return false;
    Reserve(number);
    Record& place = records_[number - first_];
    if (BytesOf(place) != BytesOf(gap_)) return false;
    place = record;
    return true;
  }

  // Extends the index to a number that was given out once, so that it is not given out again.
  void Reserve(std::int64_t number) {
    if (Reaches(number)) records_.resize(std::max(std::ssize(records_), number - first_ + 1), gap_);
  }

  std::string_view Bytes() const { return BytesOfAll(records_); }

 private:
  bool Reaches(std::int64_t number) const { return number >= first_ && number - first_ < limit_; }

  std::int64_t first_;
  Record gap_;
  std::int64_t limit_;
  std::vector<Record> records_;
};

}  // namespace gorvan
