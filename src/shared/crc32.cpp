#include "shared/crc32.h"

#include <array>
#include <cstddef>

#include "shared/fields.h"

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace gorvan {
namespace {

// A register is a polynomial with the coefficient of x^0 in its top bit.
constexpr std::uint32_t kPolynomial = 0xEDB88320;

constexpr std::uint32_t TimesPowerOfX(std::uint32_t value, std::size_t exponent) {
  for (; exponent > 0; --exponent) value = value >> 1 ^ ((value & 1) != 0 ? kPolynomial : 0);
  return value;
}

// Row n holds what a byte adds to the register when n more bytes follow it. Row 0 is the classic table.
using Crc32Table = std::array<std::uint32_t, 256>;
constexpr std::size_t kSliceBytes = 8;

constexpr std::array<Crc32Table, kSliceBytes> BuildTables() {
  std::array<Crc32Table, kSliceBytes> tables{};
  for (std::uint32_t byte = 0; byte < tables[0].size(); ++byte) {
    std::uint32_t value = byte;
    for (Crc32Table& table : tables) table[byte] = value = TimesPowerOfX(value, 8);
  }
  return tables;
}
constexpr auto kTables = BuildTables();

#if defined(__x86_64__)

constexpr std::size_t kLaneBytes = sizeof(__m128i);
constexpr std::size_t kLaneCount = 4;
constexpr std::size_t kRoundBytes = kLaneCount * kLaneBytes;

// x^exponent modulo the polynomial, shifted to make up for the bit that a reflected product lacks.
constexpr std::int64_t Multiplier(std::size_t exponent) {
  constexpr std::uint32_t kOne = 0x80000000;
  return std::int64_t{TimesPowerOfX(kOne, exponent)} << 1;
}

__m128i TakeLane(std::string_view& bytes) {
  const __m128i lane = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data()));
  bytes.remove_prefix(kLaneBytes);
  return lane;
}

// Adds a lane to the one that lies `Distance` bytes further on, so that the CRC of the whole stays the same.
template <std::size_t Distance>
__attribute__((target("pclmul"))) __m128i Fold(__m128i lane, __m128i onto) {
  constexpr std::int64_t kForLowHalf = Multiplier(8 * Distance + 32);
  constexpr std::int64_t kForHighHalf = Multiplier(8 * Distance - 32);
  const __m128i multipliers = _mm_set_epi64x(kForHighHalf, kForLowHalf);
  const __m128i low = _mm_clmulepi64_si128(lane, multipliers, 0x00);
  const __m128i high = _mm_clmulepi64_si128(lane, multipliers, 0x11);
  return _mm_xor_si128(_mm_xor_si128(low, high), onto);
}

// Folds at least one round of bytes down to a single lane, which the tables then finish.
__attribute__((target("pclmul"))) std::uint32_t CarrylessUpdate(std::uint32_t crcRegister, std::string_view bytes) {
  __m128i a = _mm_xor_si128(TakeLane(bytes), _mm_cvtsi32_si128(static_cast<int>(crcRegister)));
  __m128i b = TakeLane(bytes);
  __m128i c = TakeLane(bytes);
  __m128i d = TakeLane(bytes);
  while (bytes.size() >= kRoundBytes) {
    a = Fold<kRoundBytes>(a, TakeLane(bytes));
    b = Fold<kRoundBytes>(b, TakeLane(bytes));
    c = Fold<kRoundBytes>(c, TakeLane(bytes));
    d = Fold<kRoundBytes>(d, TakeLane(bytes));
  }
  const __m128i last = Fold<kLaneBytes>(Fold<kLaneBytes>(Fold<kLaneBytes>(a, b), c), d);
  return PortableCrc32Update(PortableCrc32Update(0, BytesOf(std::bit_cast<Bytes<kLaneBytes>>(last))), bytes);
}

std::uint32_t FastestUpdate(std::uint32_t crcRegister, std::string_view bytes) {
  if (bytes.size() >= kRoundBytes && __builtin_cpu_supports("pclmul")) return CarrylessUpdate(crcRegister, bytes);
  return PortableCrc32Update(crcRegister, bytes);
}

#else

constexpr auto FastestUpdate = PortableCrc32Update;

#endif

}  // namespace

Crc32& Crc32::Add(std::string_view bytes) {
  register_ = FastestUpdate(register_, bytes);
  return *this;
}

std::uint32_t PortableCrc32Update(std::uint32_t crcRegister, std::string_view bytes) {
  for (; bytes.size() >= kSliceBytes; bytes.remove_prefix(kSliceBytes)) {
    std::uint64_t slice = RecordFrom<Le<std::uint64_t>>(bytes) ^ crcRegister;
    crcRegister = 0;
#pragma GCC unroll 8
    for (std::size_t following = kSliceBytes; following > 0; slice >>= 8) {
      crcRegister ^= kTables[--following][static_cast<std::uint8_t>(slice)];
    }
  }
  for (char byte : bytes) crcRegister = crcRegister >> 8 ^ kTables[0][static_cast<std::uint8_t>(crcRegister ^ byte)];
  return crcRegister;
}

}  // namespace gorvan
