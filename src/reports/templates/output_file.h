#pragma once

#include <optional>
#include <string_view>
#include <tuple>

#include "shared/files/text_file.h"

namespace gorvan::apl {

// The file of @OPENOUTPUT, which gets a copy of the text. The message does not depend on it, so a write that fails only
// ends the copy.
class OutputFile {
 public:
  OutputFile() = default;
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;
  ~OutputFile() { Close(); }

  bool IsOpen() const { return writer_.has_value(); }

  bool Open(Result<TextWriter> writer) {
    if (writer) writer_ = std::move(*writer);
    return IsOpen();
  }

  void Write(std::string_view piece) {
    if (!writer_) return;
    writer_->Write(piece);
    if (piece.ends_with('\r')) writer_->Write("\n");
  }

  void Close() {
    if (writer_) std::ignore = writer_->Close();
    writer_.reset();
  }

 private:
  std::optional<TextWriter> writer_;
};

}  // namespace gorvan::apl
