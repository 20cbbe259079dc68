// Finding a record by one segment of its key. Positions count index entries from 0.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ui/dialog_kit.h"
#include "ui/records/record_pair.h"

namespace gorvan {

// Whether typing the character starts a search: any for a string, a digit for a number or an address.
bool StartsSearch(const KeySegment& segment, char typed);

// Asks on the key line for a value of the segment, which starts with what was typed, and gives its bytes. Nothing when
// the operator gives up, and for a kind that cannot be sought.
std::optional<std::string> AskSearchValue(DialogKit& kit, const KeySegment& segment, std::string_view typed);

// The entry that is most like the value; the first when none is like it at all. Of equally good ones it is the next
// after the current one, so that a repeated search steps through them.
std::size_t FindBestMatch(const RecordPair& pair, const KeySegment& segment, std::string_view value,
                          std::size_t current);

// The next entry, going round, whose key starts with the letter; the current one when there is none.
std::size_t JumpToLetter(const RecordPair& pair, const KeySegment& segment, char letter, std::size_t current);

}  // namespace gorvan
