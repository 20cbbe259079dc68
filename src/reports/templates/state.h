// What a TemplateEngine knows, for its macros to work on.
#pragma once

#include <optional>
#include <random>

#include "config/config.h"
#include "msgbase/message_text.h"
#include "reports/templates/control_stack.h"
#include "reports/templates/inserted_text.h"
#include "reports/templates/output_file.h"
#include "reports/templates/overflow_text.h"
#include "reports/templates/report_totals.h"
#include "reports/templates/template_context.h"
#include "reports/templates/template_cursor.h"
#include "reports/templates/variables.h"
#include "shared/time/date.h"

namespace gorvan::apl {

// What starts afresh with each message.
struct MessageState {
  TemplateHeader Header;
  GVDateTime Started;
  TemplateContext Context;
  TemplateCursor Cursor;
  ControlStack Control;
  OverflowText Overflow;
  InsertedText Inserted;
  Variables<20> Assigned;
  BreakFlags Breaks;
  bool NoMsgOutput = false;
};

struct State : MessageState {
  State(Config& config, const Clock& clock)
      : Station(config), Time(clock), Random(static_cast<std::uint32_t>(clock.SinceEpoch().count())) {}

  const GORVANcfg& Setup() const { return Station.Setup(); }

  Config& Station;
  const Clock& Time;
  std::minstd_rand Random;
  // Nothing while no template is open.
  std::optional<TemplateList> Lines;
  Variables<99> CallerVariables;
  ReportTotals Totals;
  OutputFile Output;
};

}  // namespace gorvan::apl
