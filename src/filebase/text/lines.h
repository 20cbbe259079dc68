// The lines of text files that other programs and people have written.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

inline constexpr std::string_view kDosLineEnd = "\r\n";
inline constexpr char kDosEndOfFile = '\x1A';

std::string_view WithoutEndOfFileMark(std::string_view text);

// Takes a line off the front and gives it without its end, which is CR, LF or one of their pairs.
std::string_view TakeStoredLine(std::string_view& rest);

// The text with more lines at an offset where a line starts, or for npos after its last line. They end as its first
// line does, or else with CR LF.
std::string WithLinesInserted(std::string_view text, std::size_t offset, const std::vector<std::string>& lines);

}  // namespace gorvan
