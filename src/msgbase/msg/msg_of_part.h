#pragma once

#include "msgbase/fts_date.h"
#include "msgbase/msg/msg_file.h"
#include "msgbase/msg_writer.h"

namespace gorvan {

// The names, subject, date and text of a part as a *.MSG message. Addresses and attributes are left zero.
inline TMsgMessage MsgOfPart(const MsgPart& part) {
  TMsgMessage message;
  message.Header.FromName = part.Header.FromName;
  message.Header.ToName = part.Header.ToName;
  message.Header.Subject = part.Header.Subject;
  message.Header.DateTime = FtsDateText(part.Date);
  message.Text = part.Text();
  return message;
}

}  // namespace gorvan
