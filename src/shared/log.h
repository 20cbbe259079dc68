#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "shared/files/file.h"
#include "shared/time/clock.h"

namespace gorvan {

enum class LogSet { Main, AreaMgr };

struct LogSettings {
  std::uint8_t LogStyle = 0;
  // A line is written when all bits of its level are in the mask, or the mask is negative.
  std::int32_t LogLevelMask = 8191;
  // Empty: AreaMgr lines go to the main log.
  std::string AreaMgrLogFile;
  // Where a log goes whose name has no directory.
  std::string SystemDir;
};

// The main log, the AreaMgr log, and their echo on the screen. Each line reaches its file at once and in one piece, so
// nothing is lost in a crash and runs side by side do not garble each other's lines.
class Log {
 public:
  // Shows one line on the screen.
  using Echo = std::function<void(std::string_view)>;

  // An empty echo shows nothing.
  Log(Clock& clock, Echo echo) : clock_(clock), echo_(std::move(echo)) {}

  void Configure(LogSettings settings);

  // Opens the main log for appending and writes its opening header. "%NAME%" in the name is an environment variable.
  // Without a log, as for an empty name or after a failure (which is shown), lines reach the screen only.
  void OpenLogFile(std::string_view name, std::string_view header);
  void CloseLog();

  // Shows the text and, when its level passes the mask, logs it. Markers: '#' progress, '!' errors and important
  // events,
  // '?' a failed operation, '$' files and mail sent, '%' the closing line of a run.
  void WriteLog(std::int32_t level, LogSet log, char marker, std::string_view text);
  // WriteLog that stays off the screen.
  void WriteLogUnechoed(std::int32_t level, LogSet log, char marker, std::string_view text);
  // A line for the screen only.
  void Show(std::string_view text) const;
  // What a long job is busy with, shown until the next line takes its place. It needs a SetProgress.
  void ShowProgress(std::string_view text) const;
  void SetProgress(Echo progress) { progress_ = std::move(progress); }
  // Where the lines go that a log should have taken and could not, so that none is lost: standard error, which cron
  // mails. With `echoGoesThere` the echo reaches the same place, and an echoed line is not given twice.
  void SetSpill(Echo spill, bool echoGoesThere) {
    spill_ = std::move(spill);
    echoGoesThere_ = echoGoesThere;
  }

  // The run's clock.
  Clock& GetClock() const { return clock_; }

 private:
  struct LogChannel {
    File Out;
    bool Tried = false;
    // It has a name, and could not be opened or written; its lines are spilled.
    bool Failing = false;
    std::string Name;
  };

  LogChannel& ChannelFor(LogSet log);
  void WriteTo(LogChannel& channel, std::int32_t level, char marker, std::string_view text, bool shown);
  void Spill(std::string_view line, bool shown) const;
  void Open(LogChannel& channel, std::string_view name, std::string_view header);
  const std::string& TimeStamp();

  Clock& clock_;
  Echo echo_;
  Echo progress_;
  Echo spill_;
  bool echoGoesThere_ = false;
  LogSettings settings_;
  LogChannel main_;
  LogChannel areaMgr_;
  // The line prefix but for its marker, which is the same for all lines of one second.
  std::string stamp_;
  FileTime stampTime_ = -1;
};

}  // namespace gorvan
