#include "msgbase/bases/message_bases.h"

#include "msgbase/bases/writers/writers.h"
#include "msgbase/poster.h"

namespace gorvan {

void RegisterMessageBases(Poster& poster, Config& config, Log& log) {
  poster.RegisterWriter(MsgBaseType::Squish, MakeSquishWriter(config, log));
  poster.RegisterWriter(MsgBaseType::Jam, MakeJamWriter(config, log));
  poster.RegisterWriter(MsgBaseType::Hudson, MakeHudsonWriter(config, log));
  poster.RegisterWriter(MsgBaseType::GoldBase, MakeGoldBaseWriter(config, log));
  poster.RegisterWriter(MsgBaseType::EzyCom, MakeEzyComWriter(config, log));
  poster.RegisterWriter(MsgBaseType::PCBoard, MakePCBoardWriter(log));
}

}  // namespace gorvan
