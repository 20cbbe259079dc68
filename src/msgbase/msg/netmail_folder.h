#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "msgbase/msg/msg_numbering.h"
#include "msgbase/msg_writer.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

class Config;

// The Poster's writer for the folder of outgoing netmail, which it shares with the mailer.
class NetmailFolder final : public MsgWriter {
 public:
  // Each file that is written or committed leaves its name in `lastMsgName`.
  NetmailFolder(const Config& config, Log& log, RunCounters& counters, std::string& lastMsgName)
      : config_(config), log_(log), counters_(counters), lastMsgName_(lastMsgName) {}

  bool Write(const MsgPart& part) override;
  [[nodiscard]] bool CommitTempMsgFile(std::uint16_t number);

  // From here on Written holds the files of one message.
  void BeginMessage() { written_.clear(); }
  const std::vector<Path>& Written() const { return written_; }
  // Erases files that were written. False, after a log line, when one stays.
  [[nodiscard]] bool Withdraw(std::span<const Path> files);

  void ScanHighestMsgNumber();
  std::uint16_t LastMsgNumber() const { return lastMsgNumber_; }

 private:
  MsgNumbering& Numbers();
  Result<std::uint16_t> RenameTempFile(std::uint16_t number);
  bool NoteOutcome(const Result<std::uint16_t>& number);

  const Config& config_;
  Log& log_;
  RunCounters& counters_;
  std::string& lastMsgName_;
  std::optional<MsgNumbering> numbers_;
  std::uint16_t lastMsgNumber_ = 0;
  std::vector<Path> written_;
};

}  // namespace gorvan
