// What the macros stand for. The macros without arguments are in value_macros.cpp, those with arguments in
// function_macros.cpp, and the choice between them in macros.cpp.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "reports/templates/macro_syntax.h"
#include "reports/templates/state.h"

namespace gorvan::apl {

struct Value {
  std::string Text;
  // As the last thing on a line it is followed by the line break.
  bool EndsLine = true;

  static Value Silent() { return {"", false}; }
};

// Nothing for an unknown name and for a function that is not used rightly. Such a macro stays as it is written.
using Evaluated = std::optional<Value>;

// The text for a macro that stands in a line of the template.
std::string EvaluateMacro(State& state, std::string_view macro, bool lastOnLine);
// The value of a macro that is an argument of another. Any other argument is its own value.
std::optional<std::string> EvaluateArgument(State& state, std::string_view argument);

// Names are in upper case.
Evaluated EvaluateValueMacro(State& state, std::string_view name);
Evaluated EvaluateFunctionMacro(State& state, std::string_view name, const Arguments& arguments);

// The row of a keyword table; null when it has none for the name.
template <typename Row, std::size_t N>
const Row* FindKeyword(const Row (&table)[N], std::string_view name) {
  const Row* row = std::find_if(table, table + N, [&](const Row& each) { return each.Name == name; });
  return row == table + N ? nullptr : row;
}

}  // namespace gorvan::apl
