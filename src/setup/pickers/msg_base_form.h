// The kind and the place of a message area.
#pragma once

#include "setup/setup_session.h"
#include "shared/records/msg_base_type.h"

namespace gorvan {

struct MsgBaseFormOptions {
  bool AllowNetmail = false;
  // "None" gives the area that is all zero.
  bool AllowNone = false;
  // Without the row for the echo tag of a Squish base.
  bool Compact = false;
  int HelpTopic = 0;
};

// Every way out of the form keeps the edits. A format that is not offered starts as "None", or else as Hudson.
void EditMsgBaseArea(SetupSession& session, MsgAreaRec& area, const MsgBaseFormOptions& options);

// One line, as "JAM, /bbs/msg/news"; blanks for an area that is not filled in.
void ShowMsgBaseArea(DialogKit& kit, const MsgAreaRec& area, int column, int row, Colour colour, int width);

}  // namespace gorvan
