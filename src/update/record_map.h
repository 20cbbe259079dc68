// How a record of an older release becomes a current one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

enum class Treatment {
  Copied,
  Text,  // a length byte and characters; what lies behind the length is not carried over
  Real,  // a Real48 that becomes a double
};

struct FieldMap {
  Treatment How;
  std::size_t OldOffset;
  std::size_t NewOffset;
  // In bytes, a text's length byte included.
  std::size_t OldSize;
  std::size_t NewSize;
};

// New bytes that no field is mapped to are zero.
struct RecordMap {
  std::size_t OldSize;
  std::size_t NewSize;
  std::span<const FieldMap> Fields;
};

// The six-byte real of the older releases: an exponent, 39 bits of fraction from the lowest up, and the sign.
struct Real48 {
  static constexpr int kExponentBias = 129;
  static constexpr int kFractionBits = 39;

  std::uint8_t Exponent = 0;  // 0: the number is zero, whatever follows
  Bytes<5> FractionAndSign{};

  // Nearest to the value, for writing records as the older releases did.
  static Real48 Of(double value);

  // Always exact.
  double Value() const;
};
static_assert(sizeof(Real48) == 6);

// Fills a new record, which must be all zero, from an old one. A length byte that lies past its field is clamped.
void ConvertRecord(const RecordMap& map, std::string_view oldRecord, std::span<char> newRecord);

// The other way, for making the files of an older release: a current record in the old layout. Old bytes that no
// field is mapped to are zero; fields that have shrunk keep their first bytes.
std::string OldRecordOf(const RecordMap& map, std::string_view newRecord);

enum class RecordLayout { Old, New };

// Whether all length bytes lie within their fields when the record is taken to have that layout.
bool TextLengthsFit(const RecordMap& map, RecordLayout layout, std::string_view record);

}  // namespace gorvan
