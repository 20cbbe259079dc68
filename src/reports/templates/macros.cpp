/*
 * Turns one macro into the text that replaces it. Those with parentheses go to the function
 * macros; the others are tried as control keywords first and then as values. Evaluation recurses,
 * since a function gets its arguments through EvaluateArgument, and the order counts because the
 * nested calls share one State, with its overflow text and totals.
 */
#include "reports/templates/macros.h"

#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

struct BlockKeyword {
  std::string_view Name;
  BlockKind Kind;
};

constexpr BlockKeyword kBlockKeywords[] = {
    {"AREABEGIN", BlockKind::Area},       {"FILEBEGIN", BlockKind::File},       {"GROUPBEGIN", BlockKind::Group},
    {"BILLBEGIN", BlockKind::Bill},       {"REQUESTBEGIN", BlockKind::Request}, {"PENDINGBEGIN", BlockKind::Pending},
    {"CONFBEGIN", BlockKind::Conference},
};

// The keywords that give a template its shape. They cannot be arguments.
Evaluated EvaluateControlMacro(State& state, std::string_view name) {
  // With no test open, @ELSE is an empty text that may end the line; otherwise it is silent.
  if (name == "ELSE") return Value{"", !state.Control.Else()};
  if (name == "END") {
    if (state.Control.End() != ControlStack::Closed::Nothing) state.Totals.ClearFileCounted();
    return Value::Silent();
  }
  const BlockKeyword* block = FindKeyword(kBlockKeywords, name);
  if (block == nullptr) return std::nullopt;
  // Totals start afresh only for a block that the writer will feed.
  if (state.Control.OpenBlock(block->Kind, state.Cursor.NextLine())) state.Totals.BeginBlock(block->Kind);
  return Value::Silent();
}

enum class Place { InLine, Argument };

Evaluated Evaluate(State& state, std::string_view macro, Place place) {
  state.Breaks.AllowBreak = false;
  const std::string_view body = macro.substr(1);
  if (const auto call = ParseFunctionCall(body)) return EvaluateFunctionMacro(state, UpperStr(call->Name), call->Args);

  // A new value settles what an earlier one left pending. A function has returned before this, as
  // its column still has to see the pending text of its argument.
  state.Overflow.EndPending();
  const std::string name = UpperStr(body.substr(0, kNameLimit));
  if (place == Place::Argument) return EvaluateValueMacro(state, name);
  if (Evaluated control = EvaluateControlMacro(state, name)) return control;

  Evaluated value = EvaluateValueMacro(state, name);
  // The value goes out uncut, so only what follows it in the kept text is left for the overflow
  // lines.
  if (value && !state.Control.Suppressed()) state.Overflow.ShowWhole(value->Text);
  return value;
}

}  // namespace

std::string EvaluateMacro(State& state, std::string_view macro, bool lastOnLine) {
  Evaluated value = Evaluate(state, macro, Place::InLine);
  if (!value) value = Value{std::string(macro)};
  if (lastOnLine && value->EndsLine) value->Text += '\r';
  return std::move(value->Text);
}

std::optional<std::string> EvaluateArgument(State& state, std::string_view argument) {
  if (!argument.starts_with('@')) return std::string(argument);
  Evaluated value = Evaluate(state, argument, Place::Argument);
  if (!value) return std::nullopt;
  return std::move(value->Text);
}

}  // namespace gorvan::apl
