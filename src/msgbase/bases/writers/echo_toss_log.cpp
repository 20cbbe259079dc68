#include "msgbase/bases/writers/echo_toss_log.h"

#include "shared/text/concat.h"

namespace gorvan {

void EchoTossLog::WriteLine(std::string_view line) {
  const std::string_view name = config_.Setup().EchoTossLog;
  if (name.empty()) return;
  if (!file_.IsOpen()) file_ = File::OpenForAppending(Path::Exact(config_.HostPath(name))).ValueOr({});
  if (file_.IsOpen()) file_.Append(Concat(line, '\n')).OrThrow();
}

bool EchoTossLog::Close(Log& log) {
  if (!file_.IsOpen() || file_.Close()) return true;
  log.WriteLog(0, LogSet::Main, '?', Concat("Unable to update echomail log : ", config_.Setup().EchoTossLog));
  return false;
}

}  // namespace gorvan
