#include "shared/log.h"

#include <algorithm>
#include <array>
#include <utility>

#include "shared/environment.h"
#include "shared/files/path.h"
#include "shared/identity.h"
#include "shared/text/concat.h"
#include "shared/time/date.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

// Patterns in which {...} is a date pattern and <...> a time pattern. In a line prefix "^" is the marker; in an opening
// header "@" is the header text.
struct LogStyle {
  std::string_view Prefix;
  std::string_view Header;
};

constexpr std::array<LogStyle, 7> kLogStyles{{
    {"^ <%hh%:%mm%:%ss%>  ", "\n----------  {%Ddd% %dd% %Mmm% %yy%}, @\n"},
    {"{%mm%/%dd%/%yy%} <%hh%:%mm%>  ", "{%mm%/%dd%/%yy%} <%hh%:%mm%>  @\n"},
    {"> {%dd%-%Mmm%} <%hh%:%mm%:%ss%> GORVAN ", "\n> {%dd%-%Mmm%} <%hh%:%mm%:%ss%> @\n"},
    {"{%dd%-%Mmm%-%yy%} <%hh%:%mm%>  ",
     "{%dd%-%Mmm%-%yy%} <%hh%:%mm%>  **************************************************\n"
     "{%dd%-%Mmm%-%yy%} <%hh%:%mm%>  @\n"},
    {"^ {%dd% %Mmm%} <%hh%:%mm%:%ss%> GRVN ", "\n+ {%dd% %Mmm%} <%hh%:%mm%:%ss%> GRVN @\n"},
    {"^ {%dd% %Mmm%} <%hh%:%mm%:%ss%> GORVAN ", "\n+ {%dd% %Mmm%} <%hh%:%mm%:%ss%> GORVAN @\n"},
    {"      ^ ",
     "-------------------------------------------------------------------------------\n"
     "<%hh%:%mm%> @, {%mm%/%dd%/%yy%}\n"},
}};

const LogStyle& StyleOf(const LogSettings& settings) {
  return kLogStyles[settings.LogStyle < kLogStyles.size() ? settings.LogStyle : 0];
}

std::string FillDateAndTime(std::string_view pattern, FileTime time) {
  const GVDateTime now = UnpackFileTime(time);
  std::string text;
  for (std::size_t open = 0; (open = pattern.find_first_of("{<")) != std::string_view::npos;) {
    const std::size_t close = pattern.find_first_of("}>", open);
    const std::string_view inner = pattern.substr(open + 1, close - open - 1);
    text += pattern.substr(0, open);
    text += pattern[open] == '{' ? FormatDate(now, inner) : FormatTime(now, inner);
    pattern.remove_prefix(close + 1);
  }
  return text.append(pattern);
}

}  // namespace

void Log::Configure(LogSettings settings) {
  settings_ = std::move(settings);
  stampTime_ = -1;
}

void Log::Show(std::string_view text) const {
  if (echo_) echo_(text);
}

void Log::ShowProgress(std::string_view text) const {
  if (progress_) progress_(text);
}

void Log::Spill(std::string_view line, bool shown) const {
  if (spill_ && !(shown && echoGoesThere_)) spill_(line);
}

void Log::Open(LogChannel& channel, std::string_view name, std::string_view header) {
  channel = {.Tried = true};
  if (name.empty()) return;
  std::string path = ExpandEnvVars(name);
  if (SplitFileName(path).Directory.empty()) path = JoinPath(settings_.SystemDir, path);
  channel.Name = path;

  Result<File> file = File::OpenForAppending(path);
  if (!file) {
    channel.Failing = true;
    const std::string failure = Concat("Unable to create log file: '", path, "'; IO error ", file.Error().CodeText());
    Show(failure);
    Spill(failure, static_cast<bool>(echo_));
    return;
  }
  channel.Out = std::move(*file);
  std::string opening = FillDateAndTime(StyleOf(settings_).Header, clock_.NowPacked());
  // A log that cannot be written is no reason to stop moving mail. Its lines go to the spill instead.
  (void)channel.Out.Append(opening.replace(opening.find('@'), 1, header));
}

void Log::OpenLogFile(std::string_view name, std::string_view header) { Open(main_, name, header); }

void Log::CloseLog() {
  main_.Out = {};
  areaMgr_.Out = {};
}

Log::LogChannel& Log::ChannelFor(LogSet log) {
  if (log == LogSet::Main || settings_.AreaMgrLogFile.empty()) return main_;
  if (!areaMgr_.Tried) {
    Open(areaMgr_, settings_.AreaMgrLogFile, Concat(ProgramName, " AreaMgr ", VersionText(), ' ', BuildStamp()));
  }
  return areaMgr_.Out.IsOpen() ? areaMgr_ : main_;
}

const std::string& Log::TimeStamp() {
  if (const FileTime now = clock_.NowPacked(); now != stampTime_) {
    stamp_ = FillDateAndTime(StyleOf(settings_).Prefix, now);
    stampTime_ = now;
  }
  return stamp_;
}

void Log::WriteLog(std::int32_t level, LogSet log, char marker, std::string_view text) {
  // A log that cannot be opened says so before the line that wanted it.
  LogChannel& channel = ChannelFor(log);
  Show(text);
  WriteTo(channel, level, marker, text, static_cast<bool>(echo_));
}

void Log::WriteLogUnechoed(std::int32_t level, LogSet log, char marker, std::string_view text) {
  WriteTo(ChannelFor(log), level, marker, text, false);
}

void Log::WriteTo(LogChannel& channel, std::int32_t level, char marker, std::string_view text, bool shown) {
  const bool passes = settings_.LogLevelMask < 0 || (level & settings_.LogLevelMask) == level;
  // A log not yet opened, as when the setup cannot be read, takes no line either: only a log the setup leaves unnamed
  // is not missed.
  if (!passes || (!channel.Out.IsOpen() && channel.Tried && !channel.Failing)) return;

  std::string line = TimeStamp();
  std::replace(line.begin(), line.end(), '^', marker);
  line += text;
  // A stranger's text must not be able to add lines of its own.
  std::replace_if(
      line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  if (channel.Out.IsOpen()) {
    const IoResult written = channel.Out.Append(line + '\n');
    if (written) return;
    // Said once; a log that takes lines again is written again, and the lines it missed are on the spill.
    if (!std::exchange(channel.Failing, true)) {
      Spill(Concat("Unable to write log file: '", channel.Name, "'; IO error ", written.CodeText()), false);
    }
  }
  Spill(line, shown);
}

}  // namespace gorvan
