/*
 * Appends lines to the log file, which the first line opens and which stays open until Close; a
 * later line opens it again. The first failure of opening, appending or closing goes through
 * Failed, after which no more lines are written.
 */
#include "msgbase/bases/writers/echo_toss_log.h"

#include <tuple>
#include <utility>

#include "shared/run_error.h"
#include "shared/text/concat.h"

namespace gorvan {

void EchoTossLog::WriteLine(std::string_view line) {
  const std::string_view name = config_.Setup().EchoTossLog;
  if (name.empty() || failed_) return;
  if (!file_.IsOpen()) {
    Result<File> opened = File::OpenForAppending(Path::Exact(config_.HostPath(name)));
    if (!opened) return Failed(opened.Error());
    file_ = *std::move(opened);
  }
  if (const IoResult appended = file_.Append(Concat(line, '\n')); !appended) Failed(appended);
}

void EchoTossLog::Close() {
  if (!file_.IsOpen()) return;
  if (const IoResult closed = file_.Close(); !closed) Failed(closed);
}

void EchoTossLog::Failed(const IoResult& failure) {
  // The failure to report is already known, so one from closing is dropped.
  if (file_.IsOpen()) std::ignore = file_.Close();
  if (std::exchange(failed_, true)) return;
  log_.WriteLog(
      0, LogSet::Main, '?',
      Concat("Unable to update echomail log : ", config_.Setup().EchoTossLog, " (", RunErrorText(failure), ')'));
}

}  // namespace gorvan
