// Expands report templates. The language is described in docs/templates.md.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "reports/templates/template_context.h"
#include "shared/time/clock.h"

namespace gorvan {

class Config;

namespace apl {
struct State;
}

enum class [[nodiscard]] TemplateResult{Opened, NotLoaded, Unbalanced};

// What is logged in front of the template's name; empty for Opened.
std::string_view TemplateErrorText(TemplateResult result);

// Holds one template at a time. Engines are cheap and do not disturb each other. A TemplateWriter draws the text:
//
//   TemplateEngine engine(config, log.GetClock());
//   if (const auto result = engine.OpenTemplate(name, {aka, address, to, from, subject});
//       result != TemplateResult::Opened) ...
//   engine.Context().CurrentFile = file;
//   MessageText text = poster.OpenMsgText();
//   TemplateWriter(engine, text).WriteAll();
//   if (!engine.NoMsgOutput()) ... poster.PostMessage(hdr, text) ...
class TemplateEngine {
 public:
  TemplateEngine(Config& config, const Clock& clock);
  ~TemplateEngine();

  // Loads NAME.apl, in any case, from the setup's template directory, in place of the template that was open. A
  // directory and a lower-case ".apl" in the name are dropped.
  TemplateResult OpenTemplate(std::string_view name, const TemplateHeader& header);
  // Starts the open template again, for another message; false when none is open. Only the caller's variables, the
  // block totals and the bill sum are kept.
  bool RestartTemplate(const TemplateHeader& header);
  // Also done by the destructor. NoMsgOutput and the context can still be read.
  void CloseTemplate();

  // The same object for as long as the engine lives.
  TemplateContext& Context();

  // A variable that the template shows as @NAME; the name is given in upper case. An empty value counts as none, and
  // names past the 99th are ignored. Opening and closing a template forget them all.
  void SetTemplateVar(std::string_view name, std::string_view value);

  // The next piece of the text, which may be empty, and ends in CR where a line does. Nothing at the end.
  std::optional<std::string> NextTemplateLine();

  // The template has asked that its text is not used: post nothing, not even to MsgBaseType::Null.
  bool NoMsgOutput() const;

 private:
  friend class TemplateWriter;

  std::unique_ptr<apl::State> state_;
};

}  // namespace gorvan
