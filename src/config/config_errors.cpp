/*
 * Ends a run over a configuration file that cannot be used: every function writes its reason to
 * the main log and then throws FatalError, so none of them returns to its caller. Index and data
 * damage go through one shared helper, which also tells the operator how to rebuild the indexes;
 * the other failures log a single line.
 */
#include "config/config_errors.h"

#include "shared/fatal_error.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

[[noreturn]] void FailUnrecoverable(Log& log, std::string_view file, std::string_view reason) {
  log.WriteLog(0, LogSet::Main, '!', Concat("Unrecoverable error encountered with ", file, ": ", reason));
  log.WriteLog(0, LogSet::Main, '!', "Please run GSETUP INDEX to rebuild the index files.");
  throw FatalError();
}

}  // namespace

void FailFileMissing(Log& log, std::string_view baseName) {
  log.WriteLog(0, LogSet::Main, '!', Concat("File missing ", baseName, ".gvn"));
  throw FatalError();
}

// With the reason "it ends in part of an entry" the line ends in "index file: it ends in part of
// an entry".
void FailIndexError(Log& log, const Path& indexFile, std::string_view reason) {
  FailUnrecoverable(log, Concat(indexFile.Text(), " index file"), reason);
}

void FailDataError(Log& log, const Path& dataFile, std::string_view reason) {
  FailUnrecoverable(log, Concat(dataFile.Text(), " data file"), reason);
}

void FailInUse(Log& log, std::string_view path) {
  log.WriteLog(0, LogSet::Main, '!', Concat(path, " is in use by another program"));
  throw FatalError();
}

void FailUnable(Log& log, std::string_view action, std::string_view path, const IoResult& reason) {
  log.WriteLog(0, LogSet::Main, '!', UnableText(action, Path::Exact(std::string(path)), reason));
  throw FatalError();
}

}  // namespace gorvan
