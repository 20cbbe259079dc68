#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "shared/files/io_result.h"
#include "update/conversions.h"

namespace gorvan {

enum class ConversionOutcome { Completed, NotFound, AlreadyUpdated, Corrupt, ShareViolation, TooManyBackups };

// A file operation that failed while a record file was converted. The files it works on, the temporary one among them,
// all lie in the record file's directory, so that and the record file say where it happened.
class ConversionError : public IoError {
 public:
  ConversionError(const IoError& cause, const Path& recordFile);
  // "File access denied (Permission denied) in /srv/gorvan/ while converting HATCH.GVN"
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// Brings one record file to the current layout and keeps the old one under the first free backup name. Its index is
// left alone. `configDir` is put in front of every name just as it is. `onWriting` is called when the checks are
// passed.
//
// Every outcome but Completed changes nothing. Other failures throw ConversionError; after one, as after a crash, the
// old file is still under its name.
[[nodiscard]] ConversionOutcome ConvertRecordFile(const Conversion& conversion, std::string_view configDir,
                                                  const std::function<void()>& onWriting = {});

}  // namespace gorvan
