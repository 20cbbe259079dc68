#include "config/config_errors.h"

#include "shared/fatal_error.h"
#include "shared/text/concat.h"

namespace gorvan {

void FailFileMissing(Log& log, std::string_view baseName) {
  log.WriteLog(0, LogSet::Main, '!', Concat("File missing ", baseName, ".gvn"));
  throw FatalError();
}

void FailIndexError(Log& log, std::string_view baseName) {
  log.WriteLog(0, LogSet::Main, '!', Concat("Unrecoverable error encountered with ", baseName, ".idx index file"));
  log.WriteLog(0, LogSet::Main, '!', "Please run GSETUP INDEX to rebuild the index files.");
  throw FatalError();
}

}  // namespace gorvan
