/*
 * Compares the CRC-32 routines with a slow bit-by-bit version on reproducible noise, then checks
 * the CRC of files, including how long a busy file is waited for. The last test covers the list of
 * values already seen.
 */
#include "shared/crc32.h"

#include <random>

#include <gtest/gtest.h>

#include "shared/files/file_crc.h"
#include "shared/name_list.h"
#include "support/faults.h"
#include "support/fixed_clock.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// The size is also the seed, so a failure at some size comes back with the same bytes.
std::string Noise(std::size_t size) {
  std::minstd_rand random(size);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() >> 8);
  return bytes;
}

// Works on the bare register, without the inversions at start and end. Callers who want the
// finished CRC start from kStart and invert the result.
std::uint32_t BitByBit(std::uint32_t crcRegister, std::string_view bytes) {
  for (const unsigned char byte : bytes) {
    crcRegister ^= byte;
    for (int bit = 0; bit < 8; ++bit) crcRegister = crcRegister >> 1 ^ (crcRegister & 1) * 0xEDB88320;
  }
  return crcRegister;
}

TEST(Crc32, GivesTheStandardValues) {
  EXPECT_EQ(StrCrc32(""), 0U);
  EXPECT_EQ(StrCrc32("abc"), 0x352441C2U);
  EXPECT_EQ(Crc32().Add("1234").Add("56789").Value(), 0xCBF43926U);
}

TEST(Crc32, BothMethodsAgreeWithTheDefinitionAtEveryLengthAndAlignment) {
  const std::string noise = Noise(600);
  for (std::size_t length = 0; length < 520; ++length) {
    // The start moves through 0 to 16 to vary the alignment. At most 16 + 519 bytes are needed, so
    // 600 are enough.
    const std::string_view bytes = std::string_view(noise).substr(length % 17, length);
    // A different start value for each length shows that the register passed in is really used.
    const std::uint32_t start = 0x9E3779B9U * length;
    const std::uint32_t expected = BitByBit(start, bytes);
    ASSERT_EQ(Crc32(start).Add(bytes).Register(), expected) << length;
    ASSERT_EQ(PortableCrc32Update(start, bytes), expected) << length;
  }
}

TEST(FileCrc, CoversTheWholeFile) {
  const test::TempDir dir;
  test::FixedClock clock;
  for (const std::size_t size : {0, 3, 131072, 200001}) {
    const std::string bytes = Noise(size);
    EXPECT_EQ(FileCrc32(dir.Write("file", bytes), clock), ~BitByBit(Crc32::kStart, bytes)) << size;
  }
}

TEST(FileCrc, WaitsOnlyForAFileInUse) {
  const test::TempDir dir;
  const Path file = dir.Write("file", "abc");
  // Starts at 0 so that the clock's reading is the time spent waiting.
  test::FixedClock clock(0);
  EXPECT_EQ(FileCrc32(dir / "missing", clock), kUnreadableFileCrc);
  // A missing file is given up at once.
  EXPECT_EQ(clock.NowPacked(), 0);
  {
    const test::Faults busyOnce({.On = test::Call::OpenForReading, .Error = EWOULDBLOCK});
    EXPECT_EQ(FileCrc32(file, clock), 0x352441C2U);
    // One busy answer costs a wait of 10, after which the file is read normally.
    EXPECT_EQ(clock.NowPacked(), 10);
  }
  const test::Faults busy({.On = test::Call::OpenForReading, .AndAllLater = true, .Error = EWOULDBLOCK});
  EXPECT_EQ(FileCrc32(file, clock), kUnreadableFileCrc);
  // 10 were on the clock already, so a file that stays busy is given up after another 100.
  EXPECT_EQ(clock.NowPacked(), 110);
}

TEST(NameList, ALookUpMarksTheValueOnlyWithAutoAdd) {
  LListObj seen;
  // The look-up itself adds 7, so the second call finds it. Calling Contains twice for one value
  // therefore changes the answer.
  EXPECT_FALSE(seen.Contains(7));
  EXPECT_TRUE(seen.Contains(7));

  LListObj fixed(LListObj::AutoAdd::No);
  EXPECT_FALSE(fixed.Contains(7));
  EXPECT_FALSE(fixed.Contains(7));
  fixed.Add(7);
  EXPECT_TRUE(fixed.Contains(7));
}

}  // namespace
}  // namespace gorvan
