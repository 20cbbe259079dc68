// The Poster's writer for each kind of message base.
#pragma once

#include <memory>

#include "config/config.h"
#include "msgbase/msg_writer.h"
#include "shared/log.h"

namespace gorvan {

// Into the base that the header's Target names. It must exist.
std::unique_ptr<MsgWriter> MakeSquishWriter(const Config& config, Log& log);
std::unique_ptr<MsgWriter> MakeJamWriter(const Config& config, Log& log);
std::unique_ptr<MsgWriter> MakePCBoardWriter(Log& log);

// Into the header's Board of the base in the setup's message-base directory. Only an EzyCom area is made when missing.
std::unique_ptr<MsgWriter> MakeHudsonWriter(const Config& config, Log& log);
std::unique_ptr<MsgWriter> MakeGoldBaseWriter(const Config& config, Log& log);
std::unique_ptr<MsgWriter> MakeEzyComWriter(Config& config, Log& log);

}  // namespace gorvan
