// The search expression in the subject of a FileFind request.
//
// Words are alternatives unless joined by AND: "zip AND files" is one chain of two terms, "zip files" two chains. A
// word that begins with "/", or a phrase in double quotes, is looked for in descriptions; any other word is a file
// name, to which ".*" is added when it has no extension.
#pragma once

#include <string>
#include <string_view>

#include "robots/filefind/filefind_request.h"

namespace gorvan {

// Terms shorter than this are refused.
inline constexpr std::size_t kMinTermLength = 4;

// Stands for a blank inside a quoted phrase until the words are taken apart.
inline constexpr char kQuotedBlank = '\xFF';

// Upper case; blanks in double quotes become kQuotedBlank, commas, semicolons and colons blanks, "\" "/", and "'" '"'.
std::string NormalizeSearchText(std::string_view text);

// A file-name term with at least kMinTermLength characters that are no wildcard, at most four "?", and no "*" among
// its first three characters.
bool IsValidNameTerm(std::string_view word);

// Builds the request's chains from its subject. With `ignoreExtension` a given extension becomes ".*" too.
void ParseFileFindRequest(FileFindReqObj& request, bool ignoreExtension);

}  // namespace gorvan
