// Addresses, patterns, masks, six-bit lines and dates. The first byte chooses among them; where two texts are needed,
// a line feed separates them.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "require.h"
#include "shared/address_spec.h"
#include "shared/byte_set.h"
#include "shared/text/file_mask.h"
#include "shared/text/numbers.h"
#include "shared/text/pattern.h"
#include "shared/text/six_bit.h"
#include "shared/text/strings.h"
#include "shared/time/date_format.h"

namespace gorvan {
namespace {

// Each function takes the input after the choosing byte and checks properties that must hold for
// whatever text it gets: a value survives being written and read again, a result stays within its
// limit, or two related answers agree. The functions share no state, and kReaders lists them for
// the entry point to choose from.
void Addresses(std::string_view input) {
  const netaddress address = ParseAddress(input, {2, 280, 100, 5});
  // Zone 0 is exempt from the round trip. The second parse gets no default address, so the written
  // text must carry the whole address by itself.
  Require(address.Zone == 0 || ParseAddress(AddressToStr(address)) == address);
  if (const auto parsed = ParseAddressSpec(input)) {
    AddressMatchesSpec(parsed->Spec, address);
    Require(parsed->Spec.Zone != 0 || AddressSpecToStr(parsed->Spec, address).empty());
    Require(parsed->Spec.Zone == 0 || !AddressSpecToShortStr(parsed->Spec, {}).empty());
  }
}

void Descriptions(std::string_view input) {
  const std::string_view pattern = SplitFirstWord(input, '\n');
  Require(PCharDeletePattern(input, pattern).size() <= input.size());
  Require(PCharReplacePattern(input, pattern, "longer", input.size()).size() <= input.size());
  Require(PCharDeleteWords(input, pattern).size() <= input.size());
  Require(PCharJoinLines(input, CharSet(pattern)).size() <= input.size());
  // The added 1 keeps the width above zero when the pattern is empty. The loop ends only because
  // each cut takes something off the input.
  const std::size_t width = pattern.size() + 1;
  while (!input.empty()) Require(CutWrappedLine(input, width).size() <= width);
}

void Masks(std::string_view input) {
  const std::string_view mask = SplitFirstWord(input, '\n');
  // A match that respects case must also be a match when case is ignored; the reverse need not
  // hold.
  Require(!MatchFileMask(mask, input) || MatchFileMaskNoCase(mask, input));
  // Two names cannot each come after the other, or the order would be contradictory.
  Require(!FileNameAfter(mask, input) || !FileNameAfter(input, mask));
}

void SixBitLines(std::string_view input) {
  Require(Decode6BitLine(input).size() <= kSixBitLineBytes);
  // A line holds at most kSixBitLineBytes bytes, so longer input comes back cut to that length.
  Require(Decode6BitLine(Encode6BitLine(input)) == input.substr(0, kSixBitLineBytes));
}

void Dates(std::string_view input) {
  const auto date = RecordFrom<GVDateTime>(input);
  Require(!FormatTime(date, FormatDate(date, "%ddd%%mmm%" + std::string(input))).empty());

  const std::int64_t seconds = RecordFrom<Le<std::int64_t>>(input);
  // The zone offset is the byte right after the eight that make up the seconds.
  Require(IsValidDateTime(UnixSecondsToDate(seconds, RecordFrom<std::int8_t>(input, sizeof seconds))));
  Require(DaysBetweenPacked(seconds, PackFileTime(date)) >= 0);

  const auto stamp = static_cast<std::uint32_t>(seconds);
  // Not every stamp is a date; one that is accepted must give back the same 32 bits.
  if (const auto unpacked = DosToDate(stamp)) Require(DateToDos(*unpacked) == stamp);
}

void Numbers(std::string_view input) {
  const ByteSet set = StrToByteSet(input);
  Require(StrToByteSet(ByteSetToStr(set)) == set);
  Require(!RealStr(ValReal(input)).empty());
  // Values are compared, not texts, since different texts can stand for the same number.
  Require(HexToLong(HexLong(HexToLong(input))) == HexToLong(input));
}

constexpr std::array kReaders = {Addresses, Descriptions, Masks, SixBitLines, Dates, Numbers};

}  // namespace
}  // namespace gorvan

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // A first byte of 8 gives 8 % 6 = 2, which is Masks. With a single byte the reader gets an empty
  // text.
  gorvan::kReaders[data[0] % gorvan::kReaders.size()]({reinterpret_cast<const char*>(data) + 1, size - 1});
  return 0;
}
