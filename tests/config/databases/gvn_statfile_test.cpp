/*
 * Checks the statistics file, a pair of STATFILE.GVN with the entries and STATFILE.IDX with one
 * fixed-size index entry for each. Append writes to both files, and Read finds an entry by its
 * number together with its list of systems. The tests fix the bytes of the pair and then fail or
 * kill an append at successive points, since data and index must still agree afterwards.
 */
#include "config/databases/gvn_statfile.h"

#include <set>

#include <gmock/gmock.h>

#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

class StatFile : public testing::Test {
 protected:
  // An entry of 100 bytes.
  bool Append(int number) {
    // Three equal addresses whose node number is also stored as the file size, so a reader can
    // tell whether an entry and its systems belong together.
    const std::vector<netaddress> systems(3, {2, 280, static_cast<std::uint16_t>(number)});
    return static_cast<bool>(file.Append({.Tag = FileEchoTagStr("123456789"), .FileSize = number}, systems));
  }
  std::string Stored() const { return dir.Read("STATFILE.GVN") + dir.Read("STATFILE.IDX"); }

  test::TempDir dir;
  TStatFile file;
};

TEST_F(StatFile, EntriesAreReadBackWithTheirSystems) {
  // Open does not create the files, and an append without an open file fails. OpenOrCreate makes
  // them, and the second time it goes on with what is there.
  EXPECT_FALSE(file.Open(dir.Root()) || Append(0));
  ASSERT_TRUE(file.OpenOrCreate(dir.Root()) && Append(1));
  // The ItemCount of 9 is not taken over: the number of systems comes from the list passed along,
  // so the entry reads back with none.
  ASSERT_TRUE(file.OpenOrCreate(dir.Root()) && file.Append({.ItemCount = 9}, {}) && Append(2));

  // Index entries of eight bytes: the CRC-32 of the tag, 0 for the empty one, then the place in
  // the data. The places are 0, 100 and 176, as an entry takes 76 bytes plus 8 for each system.
  EXPECT_EQ(dir.Read("STATFILE.IDX"), "\x26\x39\xF4\xCB\0\0\0\0\0\0\0\0\x64\0\0\0\x26\x39\xF4\xCB\xB0\0\0\0"s);
  // The count 3 is in bytes 74 and 75. The first address follows from byte 76 as four 16-bit
  // numbers, low byte first: 2, 280, 1 and 0.
  EXPECT_EQ(dir.Read("STATFILE.GVN").substr(74, 10), "\3\0\2\0\x18\1\1\0\0\0"s);
  EXPECT_EQ(file.Count(), 3U);
  EXPECT_THAT(file.Read(1).value().Items, ElementsAre());
  EXPECT_EQ(file.Read(2).value().Items, std::vector<netaddress>(3, {2, 280, 2}));
  EXPECT_FALSE(file.Read(3));
}

TEST_F(StatFile, TheWriterNeverWipesDataThatHasLostItsIndex) {
  dir.Write("statfile.gvn", "precious");
  EXPECT_FALSE(file.OpenOrCreate(dir.Root()));
  EXPECT_EQ(dir.Read("statfile.gvn"), "precious");
  // An empty data file holds nothing that could be lost, so the missing index is created and the
  // file is used under the name it has.
  dir.Write("statfile.gvn", "");
  EXPECT_TRUE(file.OpenOrCreate(dir.Root()));
  EXPECT_THAT(dir.List(), ElementsAre("STATFILE.IDX", "statfile.gvn"));
}

TEST_F(StatFile, AFailedWriteLeavesBothFiles) {
  ASSERT_TRUE(file.CreateNew(dir.Root()));
  for (int number = 0; number < 30; ++number) ASSERT_TRUE(Append(number));
  const std::string before = Stored();
  // The append makes at least two writes, and with either of them failing both files must go back
  // to their old bytes.
  for (const int nth : {1, 2}) {
    const test::Faults faults({.On = test::Call::Write, .Nth = nth});
    EXPECT_FALSE(Append(30));
    EXPECT_TRUE(Stored() == before);
  }
}

// Each entry is counted once whichever change a run was killed before, also by a reader before the next run.
TEST_F(StatFile, AKilledAppendLeavesTheEntriesAsTheyWereOrWhole) {
  // Each round kills the append one change later, in a fresh directory, until it survives.
  for (int nth = 1;; ++nth) {
    const test::TempDir killed;
    ASSERT_TRUE(file.CreateNew(killed.Root()) && Append(0));
    (void)file.Close();
    const bool died = test::KilledAtChange(nth, [&] {
      if (file.Open(killed.Root())) (void)Append(1);
    });
    if (!died) break;
    ASSERT_TRUE(file.Open(killed.Root()));
    // Counted directly after opening, before a new append has had the chance to tidy up. The entry
    // that was being added may be there or not, but what is counted must be readable.
    const std::size_t before = file.Count();
    EXPECT_LE(before, 2U) << nth;
    for (std::size_t n = 0; n < before; ++n) EXPECT_EQ(file.Read(n).value().Items.size(), 3U) << nth << " " << n;
    ASSERT_TRUE(Append(2));
    EXPECT_EQ(file.Count(), before + 1) << nth;
    std::vector<std::int32_t> sizes;
    for (std::size_t n = 0; n < file.Count(); ++n) {
      const TStatEntry entry = file.Read(n).value();
      sizes.push_back(entry.Record.FileSize);
      EXPECT_EQ(entry.Items, std::vector<netaddress>(3, {2, 280, static_cast<std::uint16_t>(entry.Record.FileSize)}));
    }
    EXPECT_EQ(sizes.back(), 2) << nth;
    // The sizes are distinct numbers, so a set as large as the list means that no entry appears
    // twice after the next append.
    EXPECT_EQ(std::set<std::int32_t>(sizes.begin(), sizes.end()).size(), sizes.size()) << nth;
    (void)file.Close();
  }
}

}  // namespace
}  // namespace gorvan
