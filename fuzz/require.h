#pragma once

#include <cstdlib>

namespace gorvan {

// Makes a broken promise a finding of the fuzzer. A condition is anything that tests true or false, such as the result
// of a file operation.
template <typename Condition>
void Require(const Condition& condition) {
  if (!static_cast<bool>(condition)) std::abort();
}

}  // namespace gorvan
