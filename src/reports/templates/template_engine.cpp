#include "reports/templates/template_engine.h"

#include "reports/templates/macros.h"
#include "reports/templates/state.h"

namespace gorvan {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

std::string_view TakeFront(std::string_view& text, std::size_t length) {
  const std::string_view front = text.substr(0, length);
  text.remove_prefix(front.size());
  return front;
}

// The text up to the next macro, or a macro's value; with the rest of the line when no macro is left in it.
std::string ExpandNextPiece(apl::State& state) {
  std::string_view& pending = state.Cursor.Pending;
  if (const std::size_t macro = apl::FindMacro(pending); macro != 0) {
    std::string literal(TakeFront(pending, macro));
    return macro == kNone ? literal + '\r' : literal;
  }
  const std::string_view macro = TakeFront(pending, apl::MacroLength(pending));
  std::string piece = apl::EvaluateMacro(state, macro, pending.empty());
  if (!pending.empty() && apl::FindMacro(pending) == kNone) piece.append(TakeFront(pending, kNone)) += '\r';
  return piece;
}

std::optional<std::string> NextPiece(apl::State& state) {
  if (const auto line = state.Control.ResumeBlock()) {
    state.Cursor.GoTo(*line);
    state.Totals.BeginPass();
  }
  if (auto line = state.Inserted.NextLine()) return line;
  if (state.Cursor.Pending.empty() && !state.Cursor.Fetch(*state.Lines, !state.Overflow.Empty())) return std::nullopt;
  std::string piece = ExpandNextPiece(state);
  if (state.Control.Suppressed()) piece.clear();
  return piece;
}

void HalveDoubledAts(std::string& text) {
  for (std::size_t at = text.find("@@"); at != kNone; at = text.find("@@", at + 1)) text.erase(at, 1);
}

}  // namespace

std::string_view TemplateErrorText(TemplateResult result) {
  switch (result) {
    case TemplateResult::NotLoaded:
      return "Unable to open template";
    case TemplateResult::Unbalanced:
      return "Syntax error: invalid number of @end macros in template";
    case TemplateResult::Opened:
      break;
  }
  return {};
}

TemplateEngine::TemplateEngine(Config& config, const Clock& clock)
    : state_(std::make_unique<apl::State>(config, clock)) {}

TemplateEngine::~TemplateEngine() = default;

TemplateResult TemplateEngine::OpenTemplate(std::string_view name, const TemplateHeader& header) {
  CloseTemplate();
  auto lines = apl::LoadTemplateFile(state_->Station, name);
  if (!lines) return TemplateResult::NotLoaded;
  if (!apl::CheckTemplateBlocks(*lines)) return TemplateResult::Unbalanced;
  state_->Lines = std::move(lines);
  RestartTemplate(header);
  return TemplateResult::Opened;
}

bool TemplateEngine::RestartTemplate(const TemplateHeader& header) {
  if (!state_->Lines) return false;
  state_->Output.Close();
  state_->Totals.BeginMessage();
  static_cast<apl::MessageState&>(*state_) = {.Header = header, .Started = NowDateTime(state_->Time)};
  return true;
}

void TemplateEngine::CloseTemplate() {
  state_->Output.Close();
  state_->Inserted = {};
  state_->Cursor = {};
  state_->Lines.reset();
  state_->CallerVariables = {};
}

TemplateContext& TemplateEngine::Context() { return state_->Context; }

void TemplateEngine::SetTemplateVar(std::string_view name, std::string_view value) {
  state_->CallerVariables.Set(name, value);
}

std::optional<std::string> TemplateEngine::NextTemplateLine() {
  if (!state_->Lines) return std::nullopt;
  std::optional<std::string> piece = NextPiece(*state_);
  if (!piece) return piece;
  if (state_->Control.SkippingBlock) piece->clear();
  HalveDoubledAts(*piece);
  state_->Output.Write(*piece);
  return piece;
}

bool TemplateEngine::NoMsgOutput() const { return state_->NoMsgOutput; }

}  // namespace gorvan
