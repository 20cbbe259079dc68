#pragma once

#include <string>

#include "msgbase/message_text.h"
#include "reports/templates/template_engine.h"
#include "shared/byte_set.h"
#include "shared/files/io_result.h"

namespace gorvan {

struct NotifyText {
  // The text without its lists of areas and requests, for the copy of a bill.
  std::string Invoice;
  // How reading the bill file went.
  IoResult BillFile;
};

// Writes a restarted template about the node in its context, feeding the blocks with the node's areas (those of
// `groups` only), pending requests and bill entries.
NotifyText WriteNotifyText(TemplateEngine& engine, MessageText& text, Config& config, const Clock& clock,
                           const GroupArray& groups);

}  // namespace gorvan
