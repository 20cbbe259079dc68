// The macros with arguments.
#include <utility>

#include "reports/templates/macros.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan::apl {
namespace {

using Text = std::optional<std::string>;

// Arguments

Text QuotedOrEvaluated(State& state, std::string_view argument) {
  // Text in double quotes is taken as it stands, so a macro name inside it is not expanded.
  const auto quoted = Unquoted(argument);
  return quoted ? std::string(*quoted) : EvaluateArgument(state, argument);
}

// Widths, positions and limits run from 0 to 255.
std::optional<std::size_t> NumberOf(const Text& text) {
  if (!text) return std::nullopt;
  return ParseNumber<std::uint8_t>(*text);
}

// starts_with gives 0 or 1 here and so drops one leading "@": "@total" and "total" both name the
// variable TOTAL.
std::string VariableName(std::string_view argument) { return UpperStr(argument.substr(argument.starts_with('@'))); }

char FillOf(const Arguments& args, std::size_t index) {
  return index < args.size() && !args[index].empty() ? args[index][0] : ' ';
}

// Columns

// The last argument, when there is one at `rigidIndex`, can only be "R".
Evaluated InColumn(State& state, const Text& value, Column column, const Arguments& args, std::size_t rigidIndex) {
  // The mere presence of this argument asks for a rigid cut, and anything but a capital R in it
  // makes the whole macro unusable.
  column.Rigid = rigidIndex < args.size();
  if (!value || (column.Rigid && args[rigidIndex] != "R")) return std::nullopt;
  return Value{state.Overflow.Fit(*value, column)};
}

Evaluated Just(State& state, const Arguments& args) {
  // The alignment is checked before anything is evaluated, so a wrong letter has no side effects.
  // As an example, @JUST(abc,R,6,.) gives "...abc".
  const bool left = EqualsNoCase(args[1], "L");
  if (!left && !EqualsNoCase(args[1], "R")) return std::nullopt;
  const Text value = EvaluateArgument(state, args[0]);
  const auto width = NumberOf(EvaluateArgument(state, args[2]));
  if (!width) return std::nullopt;
  return InColumn(state, value, {left ? Column::Align::Left : Column::Align::Right, *width, FillOf(args, 3)}, args, 4);
}

Evaluated Center(State& state, const Arguments& args) {
  const Text value = EvaluateArgument(state, args[0]);
  const auto width = NumberOf(EvaluateArgument(state, args[1]));
  if (!width) return std::nullopt;
  return InColumn(state, value, {Column::Align::Centre, *width, FillOf(args, 2)}, args, 3);
}

Evaluated Copy(State& state, const Arguments& args) {
  const Text value = QuotedOrEvaluated(state, args[0]);
  if (!value) return std::nullopt;
  const auto start = NumberOf(EvaluateArgument(state, args[1]));
  // Without a length the column is as wide as the value, so nothing is cut.
  const auto length = args.size() > 2 ? NumberOf(EvaluateArgument(state, args[2])) : value->size();
  if (!start || !length) return std::nullopt;
  // Positions count from 1, and 0 is taken as 1. For @COPY("abcdef",3,2) Skip is 2 and Width is 2,
  // which gives "cd".
  return InColumn(state, value, {.Width = *length, .Skip = std::max<std::size_t>(*start, 1) - 1}, args, 3);
}

// Tests

std::optional<bool> Condition(State& state, const Arguments& args) {
  if (args.size() != 3) return std::nullopt;
  // Values that are only compared must not add to the totals. The former state is put back, not
  // simply false, so that a test inside an argument does not end the suspension early.
  const bool wasSuspended = std::exchange(state.Totals.CountingSuspended, true);
  const Text left = QuotedOrEvaluated(state, args[0]);
  const Text right = QuotedOrEvaluated(state, args[2]);
  state.Totals.CountingSuspended = wasSuspended;
  if (!left || !right) return std::nullopt;

  // This is an order of texts without regard to case, not of numbers: "10" comes before "9".
  const int order = CompareNoCase(*left, *right);
  if (args[1] == "=") return order == 0;
  if (args[1] == "<>") return order != 0;
  if (args[1] == "<") return order < 0;
  if (args[1] == ">") return order > 0;
  return std::nullopt;
}

Evaluated Test(State& state, const Arguments& args) {
  // In suppressed text the condition is not evaluated, so its arguments have no effect, but a test
  // is still opened to pair with its @END. An @ELSE in it cannot bring text back, since what lies
  // around it still skips.
  const std::optional<bool> holds = state.Control.Suppressed() ? false : Condition(state, args);
  if (!holds || !state.Control.CanOpenTest()) {
    // Its @END must not close what lies around it.
    state.Control.OpenTransparent();
    return std::nullopt;
  }
  state.Control.OpenTest(*holds);
  return Value::Silent();
}

// Variables

Evaluated Assign(State& state, const Arguments& args) {
  if (state.Assigned.Full()) return std::nullopt;
  // Single quotes are tried first and let the value hold double quotes of its own.
  const auto singleQuoted = Unquoted(args[1], '\'');
  const Text value = singleQuoted ? std::string(*singleQuoted) : QuotedOrEvaluated(state, args[1]);
  if (!value) return std::nullopt;
  state.Assigned.Set(VariableName(args[0]), *value);
  return Value::Silent();
}

// Nothing when the two are not numbers of one kind.
Text Sum(std::string_view first, std::string_view second, int sign) {
  // Thousands separators are dropped, so "1,200" and "34" with sign -1 give 1166.
  const std::string a = RemoveChar(first, ',');
  const std::string b = RemoveChar(second, ',');
  if (Contains(a, '.') && Contains(b, '.')) {
    const auto x = ParseReal(a);
    const auto y = ParseReal(b);
    return x && y ? Text(RealStr(*x + sign * *y)) : std::nullopt;
  }
  // Two numbers of at most 18 digits add up to less than 2 * 10^18, which 64 bits hold, so the sum
  // cannot overflow.
  constexpr std::int64_t kLargest = 999'999'999'999'999'999;
  const auto fits = [](const std::optional<std::int64_t>& n) { return n && *n >= -kLargest && *n <= kLargest; };
  const auto x = ParseInteger(a);
  const auto y = ParseInteger(b);
  return fits(x) && fits(y) ? Text(IntStr(*x + sign * *y)) : std::nullopt;
}

template <int Sign>
Evaluated Add(State& state, const Arguments& args) {
  const std::string name = VariableName(args[0]);
  const Text variable = state.Assigned.Find(name);
  const Text value = variable ? QuotedOrEvaluated(state, args[1]) : std::nullopt;
  if (!value) return std::nullopt;
  // Where there is no sum, ADD appends the text and SUB leaves the variable as it was: "ab" with
  // "cd" added becomes "abcd".
  state.Assigned.Set(name, Sum(*variable, *value, Sign).value_or(Sign > 0 ? *variable + *value : *variable));
  return Value::Silent();
}

// Texts

Evaluated Pos(State& state, const Arguments& args) {
  const Text text = EvaluateArgument(state, args[0]);
  if (!text || text->empty()) return std::nullopt;
  const Text search = QuotedOrEvaluated(state, args[1]);
  if (!search) return std::nullopt;
  const std::size_t position = FindNoCase(*text, *search);
  // The false keeps EvaluateMacro from adding a CR when this macro is the last thing on its line.
  return Value{position == std::string::npos ? "NIL" : Concat(position), false};
}

Evaluated Len(State& state, const Arguments& args) {
  const Text text = QuotedOrEvaluated(state, args[0]);
  if (!text) return std::nullopt;
  return Value{Concat(text->size()), false};
}

std::string Capitalized(std::string_view text) {
  std::string result = LowerStr(text);
  // Only the first character of the whole text is raised: "NEW FILES" becomes "New files".
  if (!result.empty()) result[0] = UpCase(result[0]);
  return result;
}

// The conversion is a template argument so that each instance has the plain signature that
// kFunctions stores.
template <std::string (*Convert)(std::string_view)>
Evaluated InCase(State& state, const Arguments& args) {
  const Text text = QuotedOrEvaluated(state, args[0]);
  if (!text) return std::nullopt;
  return Value{Convert(*text)};
}

Evaluated SetOverflowLimit(State& state, const Arguments& args) {
  const auto limit = NumberOf(QuotedOrEvaluated(state, args[0]));
  if (!limit) return std::nullopt;
  state.Overflow.SetLimit(*limit);
  return Value::Silent();
}

// Files

Evaluated Include(State& state, const Arguments& args) {
  const Text path = EvaluateArgument(state, args[0]);
  if (!path) return std::nullopt;
  state.Inserted.StartInclude(state.Station.HostPath(*path));
  return Value::Silent();
}

Evaluated OpenOutput(State& state, const Arguments& args) {
  const bool append = EqualsNoCase(args[1], "APPEND");
  // There is one output file at a time: while it is open, a further call is refused before its
  // path is evaluated.
  if (state.Output.IsOpen() || !(append || EqualsNoCase(args[1], "REWRITE"))) return std::nullopt;
  const Text path = EvaluateArgument(state, args[0]);
  if (!path || path->empty()) return std::nullopt;
  const Path file = state.Station.HostPath(*path);
  if (state.Output.Open(append ? AppendTextEx(file) : RewriteTextEx(file))) return Value::Silent();
  return Value{Concat("Error opening ", *path, " for output")};
}

struct Function {
  std::string_view Name;
  std::size_t LeastArguments;
  std::size_t MostArguments;
  Evaluated (*Evaluate)(State&, const Arguments&);
};

// The counts guard the handlers, which index their required arguments unchecked and test the size
// only for optional ones. Names must be in upper case, as the lookup compares them exactly.
constexpr Function kFunctions[] = {
    {"JUST", 3, 5, Just},
    {"CENTER", 2, 4, Center},
    {"COPY", 2, 4, Copy},
    {"ASSIGN", 2, 2, Assign},
    {"ADD", 2, 2, Add<+1>},
    {"SUB", 2, 2, Add<-1>},
    {"POS", 2, 2, Pos},
    {"LEN", 1, 1, Len},
    {"UPPERCASE", 1, 1, InCase<UpperStr>},
    {"LOWERCASE", 1, 1, InCase<LowerStr>},
    {"CAPITALIZE", 1, 1, InCase<Capitalized>},
    {"SETOFLIMIT", 1, 1, SetOverflowLimit},
    {"INCLUDE", 1, 1, Include},
    {"OPENOUTPUT", 2, 2, OpenOutput},
};

}  // namespace

Evaluated EvaluateFunctionMacro(State& state, std::string_view name, const Arguments& arguments) {
  // TEST goes first because it must open a construct even in suppressed text, or its @END would
  // close one further out. The other functions are not run there, so they assign, include and open
  // nothing.
  if (name == "TEST") return Test(state, arguments);
  if (state.Control.Suppressed()) return Value::Silent();
  const Function* function = FindKeyword(kFunctions, name);
  if (function == nullptr || arguments.size() < function->LeastArguments ||
      arguments.size() > function->MostArguments) {
    return std::nullopt;
  }
  return function->Evaluate(state, arguments);
}

}  // namespace gorvan::apl
