/*
 * Packs a short run of bytes into a line of printable characters, six bits to each, and unpacks it
 * again. The first character gives the number of bytes, so no padding sign is needed and the
 * decoder knows where to stop. Both directions move bits through a small buffer, highest bits
 * first.
 */
#include "shared/text/six_bit.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace gorvan {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int kCharBits = 6;
constexpr int kByteBits = 8;

// Characters outside the alphabet keep the value 0, the same as "A", so decoding never reports an
// error.
constexpr std::array<std::uint8_t, 256> BuildDecodeTable() {
  std::array<std::uint8_t, 256> table{};
  for (std::size_t value = 0; value < kAlphabet.size(); ++value) table[kAlphabet[value]] = value;
  return table;
}
constexpr auto kLineDecodeTable = BuildDecodeTable();

// A line that is too short reads as if zeros followed.
std::uint8_t ValueAt(std::string_view line, std::size_t index) {
  return index < line.size() ? kLineDecodeTable[static_cast<std::uint8_t>(line[index])] : 0;
}

char CharOfLowBits(std::uint32_t bits) { return kAlphabet[bits % kAlphabet.size()]; }

}  // namespace

std::string Encode6BitLine(std::string_view bytes) {
  bytes = bytes.substr(0, kSixBitLineBytes);
  // The count must be an index into the alphabet, so kSixBitLineBytes has to stay below 64.
  std::string line(1, kAlphabet[bytes.size()]);
  line.reserve(2 + bytes.size() * kByteBits / kCharBits);
  std::uint32_t bits = 0;
  int pending = 0;
  for (char byte : bytes) {
    bits = bits << kByteBits | static_cast<std::uint8_t>(byte);
    pending += kByteBits;
    while (pending >= kCharBits) {
      pending -= kCharBits;
      line += CharOfLowBits(bits >> pending);
    }
  }
  // Two or four bits can be left over; zeros fill them up on the right. The single byte "A" (0x41)
  // gives "BQQ": count 1, then 010000 and 01 with four zeros.
  if (pending > 0) line += CharOfLowBits(bits << (kCharBits - pending));
  return line;
}

std::string Decode6BitLine(std::string_view line) {
  // The capped count fixes the length of the result, and characters beyond those needed are
  // ignored.
  std::string bytes(std::min<std::size_t>(ValueAt(line, 0), kSixBitLineBytes), '\0');
  std::uint32_t bits = 0;
  int pending = 0;
  std::size_t next = 1;
  for (char& byte : bytes) {
    // Bits already used are shifted out at the top or cut off by the cast to char, so the buffer
    // needs no clearing.
    for (; pending < kByteBits; pending += kCharBits) bits = bits << kCharBits | ValueAt(line, next++);
    pending -= kByteBits;
    byte = static_cast<char>(bits >> pending);
  }
  return bytes;
}

}  // namespace gorvan
