// The keys of the record manager's index: up to five fields of a record, one after another.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace gorvan {

// The kinds of value in a record. Index files are in the order that each is compared in, however odd.
enum class SortType : std::uint8_t {
  Str,       // a length byte and characters; compared by its characters, letter case included
  Int,       // one byte
  Chrs,      // characters
  Aka,       // a netaddress
  Ext,       // characters that are never shown
  Path,      // as Str, but the length byte is compared first
  Bol,       // a Boolean
  Wrd,       // 16 bits
  Rel,       // a double; compared by its bytes
  GrpArray,  // a set of groups
  Long,      // 32 bits, signed; compared by its low word first
};

// Where a value lies in a record.
struct RecordSlice {
  SortType Kind = SortType::Str;
  std::size_t Offset = 0;
  // In bytes, a string's length byte included.
  std::size_t Length = 0;

  std::string_view In(std::string_view record) const { return record.substr(Offset, Length); }
};

struct KeySegment {
  RecordSlice Value;
  // For the search prompt.
  std::string Name;
  // Where it lies in the key.
  std::size_t KeyPosition = 0;

  std::string_view InKey(std::string_view key) const { return key.substr(KeyPosition, Value.Length); }
};

using IndexArray = std::vector<KeySegment>;

std::size_t KeyLength(const IndexArray& segments);
std::string BuildKey(std::string_view record, const IndexArray& segments);

// -1, 0 or 1, by one segment of two whole keys.
int CompareSegment(std::string_view a, std::string_view b, const KeySegment& segment);
// The same by the segments from number `start`, counted from 1, to the last; -1 when there is no such segment.
int CompareIndexKeys(std::string_view a, std::string_view b, const IndexArray& segments, std::size_t start = 1);

// The text of a value's bytes. Empty for Chrs, Ext and GrpArray. A string never reaches past its bytes.
std::string KeyFieldText(std::string_view value, SortType kind);

// The key of a deleted record.
bool IsZeroKey(std::string_view key);

}  // namespace gorvan
