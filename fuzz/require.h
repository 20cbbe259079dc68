#pragma once

#include <cstdlib>

namespace gorvan {

// Makes a broken promise a finding of the fuzzer. Takes any result that tests true or false.
template <typename Condition>
void Require(const Condition& condition) {
  if (!static_cast<bool>(condition)) std::abort();
}

}  // namespace gorvan
