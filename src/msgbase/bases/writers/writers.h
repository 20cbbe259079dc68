// The Poster's writer for each kind of message base.
#pragma once

#include <memory>

#include "config/config.h"
#include "msgbase/msg_writer.h"
#include "shared/log.h"
#include "shared/run_counters.h"

namespace gorvan {

// A base that is damaged or full refuses every message until the operator mends it; each refusal is counted among the
// run's failures.

// Into the base that the header's Target names. It must exist.
std::unique_ptr<MsgWriter> MakeSquishWriter(const Config& config, Log& log, RunCounters& counters);
std::unique_ptr<MsgWriter> MakeJamWriter(const Config& config, Log& log, RunCounters& counters);
std::unique_ptr<MsgWriter> MakePCBoardWriter(Log& log, RunCounters& counters);

// Into the header's Board of the base in the setup's message-base directory. Only an EzyCom area is made when missing.
std::unique_ptr<MsgWriter> MakeHudsonWriter(const Config& config, Log& log, RunCounters& counters);
std::unique_ptr<MsgWriter> MakeGoldBaseWriter(const Config& config, Log& log, RunCounters& counters);
std::unique_ptr<MsgWriter> MakeEzyComWriter(Config& config, Log& log, RunCounters& counters);

}  // namespace gorvan
