/*
 * Applies a field table to single records: from old to new, from new to old, and to check whether
 * the text lengths suit a layout. Both directions walk the same rows, and bytes that no row covers
 * keep the zeros that the target record starts with. Six-byte reals pass through Real48, which
 * packs and unpacks their bits.
 */
#include "update/record_map.h"

#include <algorithm>
#include <cmath>

namespace gorvan {
namespace {

std::size_t LengthByte(std::string_view record, std::size_t offset) {
  // Without the cast, a length above 127 would turn into a huge number where char is signed.
  return static_cast<std::uint8_t>(record[offset]);
}

void CopyText(std::string_view from, std::span<char> to) {
  // Only the old size bounds the length, so the new field must be no smaller. A length byte of 200
  // in a field of 13 bytes becomes 12.
  const std::size_t length = std::min(LengthByte(from, 0), from.size() - 1);
  to[0] = static_cast<char>(length);
  from.copy(&to[1], length, 1);
}

}  // namespace

Real48 Real48::Of(double value) {
  if (value == 0) return {};
  int exponent = 0;
  // For 10, frexp gives 0.625 and 4, so the fraction is 0.25 and the exponent byte 4 - 1 + 129 =
  // 132. A negative value adds 1 to the fraction, which sets bit 39, the sign.
  const double fraction = 2 * std::frexp(std::abs(value), &exponent) - 1;
  const Le<std::uint64_t> bits = std::ldexp(fraction + (value < 0 ? 1 : 0), kFractionBits);
  return {static_cast<std::uint8_t>(exponent - 1 + kExponentBias), RecordFrom<Bytes<5>>(BytesOf(bits))};
}

double Real48::Value() const {
  if (Exponent == 0) return 0.0;
  // The sign stands where the leading 1 of the fraction is implied.
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << kFractionBits;
  const std::uint64_t bits = RecordFrom<Le<std::uint64_t>>(BytesOf(FractionAndSign));
  const double magnitude = std::ldexp(static_cast<double>(bits | kTopBit), Exponent - kExponentBias - kFractionBits);
  return bits & kTopBit ? -magnitude : magnitude;
}

void ConvertRecord(const RecordMap& map, std::string_view oldRecord, std::span<char> newRecord) {
  for (const FieldMap& field : map.Fields) {
    const std::string_view from = oldRecord.substr(field.OldOffset, field.OldSize);
    const std::span<char> to = newRecord.subspan(field.NewOffset, field.NewSize);
    switch (field.How) {
      case Treatment::Copied:
        from.copy(to.data(), to.size());
        break;
      case Treatment::Text:
        CopyText(from, to);
        break;
      case Treatment::Real:
        BytesOf(Le<double>(RecordFrom<Real48>(from).Value())).copy(to.data(), to.size());
        break;
    }
  }
}

std::string OldRecordOf(const RecordMap& map, std::string_view newRecord) {
  std::string old(map.OldSize, '\0');
  for (const FieldMap& field : map.Fields) {
    const std::string_view from = newRecord.substr(field.NewOffset, field.NewSize);
    if (field.How == Treatment::Real) {
      BytesOf(Real48::Of(RecordFrom<Le<double>>(from))).copy(&old[field.OldOffset], field.OldSize);
    } else {
      from.copy(&old[field.OldOffset], field.OldSize);
    }
  }
  return old;
}

bool TextLengthsFit(const RecordMap& map, RecordLayout layout, std::string_view record) {
  return std::all_of(map.Fields.begin(), map.Fields.end(), [&](const FieldMap& field) {
    if (field.How != Treatment::Text) return true;
    // The sizes include the length byte, so a field of 13 bytes allows lengths from 0 to 12.
    return layout == RecordLayout::Old ? LengthByte(record, field.OldOffset) < field.OldSize
                                       : LengthByte(record, field.NewOffset) < field.NewSize;
  });
}

}  // namespace gorvan
