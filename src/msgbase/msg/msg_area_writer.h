#pragma once

#include <string>
#include <unordered_map>

#include "msgbase/msg/msg_dir.h"
#include "msgbase/msg_writer.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

// The Poster's writer for echo areas of *.MSG files.
class MsgAreaWriter final : public MsgWriter {
 public:
  MsgAreaWriter(Log& log, RunCounters& counters) : log_(log), counters_(counters) {}

  // Makes the area's directory when it is missing.
  bool Write(const MsgPart& part) override;

 private:
  void MakeMissingArea(const TMsgDir& area);

  Log& log_;
  RunCounters& counters_;
  // By target. They hold no file, and are kept for the run so that each directory is listed once.
  std::unordered_map<std::string, TMsgDir> areas_;
};

}  // namespace gorvan
