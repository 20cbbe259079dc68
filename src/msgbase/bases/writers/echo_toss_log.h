#pragma once

#include <string_view>

#include "config/config.h"
#include "shared/files/file.h"

namespace gorvan {

// The file from which other programs learn which bases have new mail, when the setup names one. It only points to what
// is stored: a file that refuses its lines is said in the log once and done without, and costs no message.
class EchoTossLog {
 public:
  EchoTossLog(const Config& config, Log& log) : config_(config), log_(log) {}

  void WriteLine(std::string_view line);
  void Close();

 private:
  void Failed(const IoResult& failure);

  const Config& config_;
  Log& log_;
  File file_;
  bool failed_ = false;
};

}  // namespace gorvan
