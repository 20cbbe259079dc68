// Where macros and their arguments begin and end.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace gorvan::apl {

// Of a keyword's or variable's name, only so many characters count.
inline constexpr std::size_t kNameLimit = 15;

using Arguments = std::vector<std::string_view>;

struct FunctionCall {
  std::string_view Name;
  Arguments Args;
};

// The position of the first "@" that is not half of an "@@"; npos when there is none.
std::size_t FindMacro(std::string_view text);

// The length of the macro with which the text begins: "@", a name, and perhaps arguments in parentheses.
std::size_t MacroLength(std::string_view text);

// For a macro without its "@". Nothing when it has no arguments in parentheses.
std::optional<FunctionCall> ParseFunctionCall(std::string_view body);

// What the two quotes enclose; nothing when the argument is not quoted so.
std::optional<std::string_view> Unquoted(std::string_view argument, char quote = '"');

}  // namespace gorvan::apl
