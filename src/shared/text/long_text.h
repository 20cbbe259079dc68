// Descriptions and other texts of several lines, which are separated by CR. See also pattern.h.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "shared/byte_set.h"
#include "shared/fields.h"

namespace gorvan {

// The most characters of a file or area description, and of any other long text.
inline constexpr std::size_t kDescriptionLimit = 2000;
inline constexpr std::size_t kLongTextLimit = 32000;

// The field in which records store a description.
using StringRecord = NulString<kDescriptionLimit + 1>;

// These two add all of the piece or, when the text would grow past `limit` characters, nothing; true when they did.
bool PCharAppend(std::string& text, std::string_view piece, std::size_t limit = kDescriptionLimit);
// A position past the end appends.
bool PCharInsert(std::string& text, std::string_view piece, std::size_t position,
                 std::size_t limit = kDescriptionLimit);

// Without the blanks at both ends.

// Removes the characters of `breaks` and leaves one blank between the words around them. An LF among the breaks adds
// no blank, and takes back that of a break before it. CRs in front of the text are dropped.
[[nodiscard]] std::string PCharJoinLines(std::string_view text, const CharSet& breaks);

// Deletes each occurrence of `start` together with what follows it up to the next blank or CR.
[[nodiscard]] std::string PCharDeleteWords(std::string_view text, std::string_view start);

// Takes the next line of at most `width` characters off the front. It ends at a CR or else is wrapped at its last
// blank; that CR or blank is dropped. A width of 0 counts as 1, so a text always gets shorter.
std::string_view CutWrappedLine(std::string_view& rest, std::size_t width);

}  // namespace gorvan
