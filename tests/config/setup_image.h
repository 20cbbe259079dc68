// Setup files written out by hand, at their offsets and without the record types under test.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace gorvan::test {

struct SetupImage {
  // Byte 0 holds the version and the rest starts as zero, so a test sees what it puts there and
  // nothing else.
  std::string Bytes = std::string(17884, '\0');

  explicit SetupImage(int version) { Bytes[0] = static_cast<char>(version); }

  static SetupImage Random(int version) {
    SetupImage image(version);
    std::mt19937 random(version);
    // Seeded with the version, so each run gets the same bytes, and started at byte 1, so the
    // version stays.
    std::generate(image.Bytes.begin() + 1, image.Bytes.end(), [&] { return static_cast<char>(random()); });
    return image;
  }

  void Put(std::size_t offset, std::initializer_list<std::uint8_t> bytes) {
    std::copy(bytes.begin(), bytes.end(), &Bytes[offset]);
  }
  // With its length byte.
  void PutText(std::size_t offset, std::string_view text) {
    // The length must fit into this one byte, so a text can have at most 255 characters.
    Bytes[offset] = static_cast<char>(text.size());
    text.copy(&Bytes[offset + 1], text.size());
  }
  void Clear(std::size_t offset, std::size_t count) { Bytes.replace(offset, count, count, '\0'); }

  testing::AssertionResult Is(std::string_view other) const {
    if (other == Bytes) return testing::AssertionSuccess();
    // With both ends given, the search also stops where the shorter one ends, so a difference in
    // length alone still gets an offset.
    const auto difference = std::mismatch(Bytes.begin(), Bytes.end(), other.begin(), other.end());
    return testing::AssertionFailure() << "first difference at offset " << difference.first - Bytes.begin();
  }
};

}  // namespace gorvan::test
