#pragma once

#include <string_view>

#include "config/config.h"
#include "shared/files/file.h"

namespace gorvan {

// The file from which other programs learn which bases have new mail, when the setup names one.
class EchoTossLog {
 public:
  explicit EchoTossLog(const Config& config) : config_(config) {}

  // A file that does not open is done without; one that refuses the line throws IoError.
  void WriteLine(std::string_view line);
  [[nodiscard]] bool Close(Log& log);

 private:
  const Config& config_;
  File file_;
};

}  // namespace gorvan
