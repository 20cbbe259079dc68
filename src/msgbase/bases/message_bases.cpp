#include "msgbase/bases/message_bases.h"

#include "msgbase/bases/writers/writers.h"
#include "msgbase/poster.h"

namespace gorvan {

void RegisterMessageBases(Poster& poster, Config& config, Log& log) {
  RunCounters& counters = poster.Counters();
  poster.RegisterWriter(MsgBaseType::Squish, MakeSquishWriter(config, log, counters));
  poster.RegisterWriter(MsgBaseType::Jam, MakeJamWriter(config, log, counters));
  poster.RegisterWriter(MsgBaseType::Hudson, MakeHudsonWriter(config, log, counters));
  poster.RegisterWriter(MsgBaseType::GoldBase, MakeGoldBaseWriter(config, log, counters));
  poster.RegisterWriter(MsgBaseType::EzyCom, MakeEzyComWriter(config, log, counters));
  poster.RegisterWriter(MsgBaseType::PCBoard, MakePCBoardWriter(log, counters));
}

}  // namespace gorvan
