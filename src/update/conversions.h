// The five record files whose layout has changed since the older releases.
#pragma once

#include <string_view>

#include "update/record_map.h"

namespace gorvan {

struct Conversion {
  // Looked for in any case.
  std::string_view FileName;
  std::string_view ShownName;
  std::string_view FirstBackup;
  // Followed by a digit from 1 to 9.
  std::string_view NumberedBackup;
  RecordMap Map;
};

extern const Conversion kConvertMagicFile;
extern const Conversion kConvertHatchFile;
extern const Conversion kConvertFileAreas;
extern const Conversion kConvertGroupFile;
extern const Conversion kConvertNodeFile;

}  // namespace gorvan
