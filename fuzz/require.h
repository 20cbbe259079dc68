#pragma once

#include <cstdlib>

namespace gorvan {

// Makes a broken promise a finding of the fuzzer.
inline void Require(bool condition) {
  if (!condition) std::abort();
}

}  // namespace gorvan
