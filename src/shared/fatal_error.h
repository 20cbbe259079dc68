#pragma once

#include <stdexcept>
#include <string>

namespace gorvan {

inline constexpr int kFatalExitCode = 254;

// Ends the run with exit code 254. `main` shows the text, which is empty when the reason has been logged already.
class FatalError : public std::runtime_error {
 public:
  explicit FatalError(const std::string& text = {}) : std::runtime_error(text) {}
};

}  // namespace gorvan
