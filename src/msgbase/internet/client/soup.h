// SOUP packets: the lists AREAS and REPLIES name message files, in which each mail follows its length.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shared/files/file.h"

namespace gorvan::internet {

inline constexpr std::int64_t kSoupLengthSize = 4;

// The name of the message file of incoming mail, and of outgoing mail; empty when the list names none.
std::string SoupEmailAreaFile(std::string_view folder);
std::string SoupRepliesMailFile(std::string_view folder);

// The length at an offset. Bytes that the file lacks count as zero.
Result<std::uint32_t> SoupReadLength(const File& file, std::int64_t offset);
IoResult SoupWriteLength(File& file, std::int64_t offset, std::uint32_t length);

}  // namespace gorvan::internet
