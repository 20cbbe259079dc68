// DOS-style file masks, as operators and peers write them. A directory search uses MatchSearchMask instead.
#pragma once

#include <string>
#include <string_view>

namespace gorvan {

// The mask holds one of "*", "?", "@" and "#".
bool HasMaskWildcards(std::string_view mask);

// A mask with wildcards is compared in 8.3 form, position by position, ignoring case and directories: "?" is any
// character or none, "@" a letter, "#" a digit, and "*" fills its part with "?". So "*.ZIP" does not match a name of
// more than eight characters. A mask without wildcards must equal the name, in case too, but for a final ".".
bool MatchFileMask(std::string_view mask, std::string_view name);
// The same with both upper-cased, for names from disk.
bool MatchFileMaskNoCase(std::string_view mask, std::string_view name);

// The 8.3 form of a mask, given its extension with the dot: "AB*" and ".T*" are "AB??????.T??".
[[nodiscard]] std::string ExpandMaskPart(std::string_view namePart, std::string_view extension);

// The order of sorted file lists: by bytes, but when only one name has an extension it is compared without it and
// comes last among equals. Not transitive for all names ("A-B", "A.TXT", "A-B.TXT"), so unfit for std::sort.
bool FileNameAfter(std::string_view a, std::string_view b);

}  // namespace gorvan
