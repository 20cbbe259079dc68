/*
 * Tests the fixed-size records that are kept as raw bytes: the sorted list of connected systems,
 * the lookups in the setup by stored number, and the bitmaps. The list is changed only through its
 * functions, which keep it in address order and closed up, with zone 0 marking its end. Several
 * checks compare bytes rather than fields, since the unused part of a record matters too.
 */
#include <string>

#include <gmock/gmock.h>

#include "shared/records/bbs_area_sets.h"
#include "shared/records/export_array.h"
#include "shared/records/msg_area.h"
#include "shared/records/run_days.h"
#include "shared/records/setup_record.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

constexpr LinkFlags kSend = {LinkFlag::SendFiles};
constexpr LinkFlags kBothWays = {LinkFlag::SendFiles, LinkFlag::ReceiveFiles};

ExportArray ListOf(std::initializer_list<std::string_view> addresses) {
  ExportArray list;
  // An address that is refused fails the test here, so a list never comes out shorter than asked
  // for without notice.
  for (std::string_view address : addresses) EXPECT_TRUE(AddExport(list, ParseAddress(address), kBothWays));
  return list;
}

// Each used entry as "address=flags ".
std::string Shown(const ExportArray& list) {
  std::string text;
  for (const ExportEntry& entry : list.Used())
    text += Concat(AddressToStr(entry.Address), "=", +entry.Flags.ToWord(), " ");
  return text;
}

TEST(ExportArray, StaysInUnsignedAddressOrder) {
  // 40000 does not fit a signed 16-bit number and would sort first as a negative one. A system
  // without a point comes before its points.
  ExportArray list = ListOf({"2:5020/256", "2:40000/1", "2:5020/2.1", "1:9/9", "2:5020/2"});
  EXPECT_EQ(Shown(list), "1:9/9=3 2:5020/2=3 2:5020/2.1=3 2:5020/256=3 2:40000/1=3 ");

  EXPECT_TRUE(SetExportFlags(list, {1, 9, 9, 0}, {LinkFlag::Mandatory}));
  EXPECT_TRUE(ChangeExportAddress(list, {1, 9, 9, 0}, {2, 5020, 10, 0}));
  // The address passed in lies inside the list itself and is overwritten as the entries close up,
  // so the removal must not depend on it after that.
  EXPECT_TRUE(RemoveExport(list, list.Entries[0].Address));
  EXPECT_EQ(Shown(list), "2:5020/2.1=3 2:5020/10=128 2:5020/256=3 2:40000/1=3 ");
}

TEST(ExportArray, AddingAConnectedSystemOnlySetsItsFlags) {
  ExportArray list = ListOf({"2:1/1", "2:1/2"});
  // False says that no entry was added, yet the flags are replaced: 3 becomes 1.
  EXPECT_FALSE(AddExport(list, {2, 1, 1, 0}, kSend));
  EXPECT_EQ(Shown(list), "2:1/1=1 2:1/2=3 ");
  EXPECT_EQ(FindExport(list, {2, 1, 1, 0}), kSend);
  EXPECT_EQ(CountExports(list), 2U);
  EXPECT_EQ(CountExports(list, kBothWays), 1U);
}

TEST(ExportArray, AbsentAndZonelessAddressesChangeNothing) {
  ExportArray list = ListOf({"2:1/1"});
  const ExportArray before = list;
  // The first differs from the stored address in its point only; the second has zone 0, the end
  // mark, and must not match an unused entry.
  for (const netaddress& absent : {netaddress{2, 1, 1, 1}, netaddress{}}) {
    EXPECT_FALSE(FindExport(list, absent));
    EXPECT_FALSE(RemoveExport(list, absent));
    EXPECT_FALSE(SetExportFlags(list, absent, kSend));
    EXPECT_FALSE(ChangeExportAddress(list, absent, {2, 1, 5, 0}));
  }
  EXPECT_FALSE(AddExport(list, {0, 1, 2, 0}, kSend));
  EXPECT_FALSE(ChangeExportAddress(list, {2, 1, 1, 0}, {0, 1, 2, 0}));
  EXPECT_EQ(BytesOf(list), BytesOf(before));
}

TEST(ExportArray, EntriesBehindTheEndMarkStayDisconnected) {
  ExportArray list = ListOf({"2:1/1", "2:1/2", "2:1/3"});
  // Ends the list after the first entry, with 2:1/3 still stored behind. The next addition takes
  // the place of the mark and must not bring that entry back.
  list.Entries[1].Address.Zone = 0;
  EXPECT_FALSE(FindExport(list, {2, 1, 3, 0}));
  EXPECT_TRUE(AddExport(list, {2, 1, 9, 0}, kSend));
  EXPECT_EQ(Shown(list), "2:1/1=3 2:1/9=1 ");
}

TEST(ExportArray, AFullListTakesNoMoreUntilOneIsRemoved) {
  ExportArray list;
  // Going downwards, each address belongs in front of all the others, so every addition has to
  // move the whole list.
  for (std::uint16_t node = 255; node >= 1; --node) ASSERT_TRUE(AddExport(list, {2, 1, node, 0}, kSend));
  EXPECT_FALSE(AddExport(list, {1, 1, 1, 0}, kSend));
  EXPECT_EQ(CountExports(list), 255U);

  EXPECT_TRUE(RemoveExport(list, {2, 1, 1, 0}));
  // The entries have moved down by one, and the slot set free at the end is cleared to zeros.
  EXPECT_EQ(list.Entries[253].Address, (netaddress{2, 1, 255, 0}));
  EXPECT_EQ(BytesOf(list.Entries[254]), std::string(9, '\0'));
  EXPECT_TRUE(AddExport(list, {1, 1, 1, 0}, kSend));
}

TEST(Records, StoredNumbersAreCheckedBeforeUse) {
  GORVANcfg setup;
  EXPECT_EQ(setup.Archiver(1), &setup.ExternalPrograms.Archivers.front());
  EXPECT_EQ(setup.Archiver(10), &setup.ExternalPrograms.Archivers.back());
  EXPECT_EQ(setup.Uplink(20), &setup.Uplinks.back());
  EXPECT_EQ(&setup.Aka(40), &setup.Addresses.back());
  // Archivers are numbered 1 to 10 and uplinks 1 to 20, and any other number gives null. An
  // address index outside 0 to 40 falls back to the first entry instead, so there is always one to
  // refer to.
  for (int number : {-1, 0, 11}) EXPECT_EQ(setup.Archiver(number), nullptr);
  for (int number : {0, 21}) EXPECT_EQ(setup.Uplink(number), nullptr);
  for (int index : {-1, 41, 255}) EXPECT_EQ(&setup.Aka(index), &setup.Addresses.front());

  // The figures fit limit * 768 - 1536: 3 gives 768 and 16 gives 10752. A limit of 1 yields as
  // much as 3, 0 counts as 16, and 200 as 31.
  const std::pair<std::uint8_t, std::size_t> partSizes[] = {{0, 10752},  {1, 768},    {3, 768},
                                                            {16, 10752}, {31, 22272}, {200, 22272}};
  for (const auto& [limit, bytes] : partSizes) {
    setup.Internet.MaxMessageKB = limit;
    EXPECT_EQ(setup.Internet.RawBytesPerMail(), bytes);
  }
}

TEST(Records, BitmapsHaveTheStoredBitOrder) {
  FileAreasArray areas;
  for (int area : {-1, 0, 1, 2, 8, 9, 64000, 64001}) areas.Set(area);
  areas.Set(2, false);
  // Area 1 is the lowest bit of the first byte and area 8 its highest, which makes 0x81; area 9
  // starts the next byte. Area 64000 is the top bit of byte 8000, and numbers outside 1 to 64000
  // are ignored.
  EXPECT_EQ(BytesOf(areas), "\x81\x01" + std::string(7997, '\0') + "\x80");
  EXPECT_TRUE(areas.Contains(64000));
  for (int area : {0, 2, 64001}) EXPECT_FALSE(areas.Contains(area));

  const SeenByList akas = {{0x02, 0, 0, 0, 0, 0x01}};
  // Here counting starts at 0: 0x02 in the first byte is number 1, and the lowest bit of the sixth
  // is 5 * 8 = 40.
  for (std::size_t aka = 0; aka < 60; ++aka) EXPECT_EQ(akas.Contains(aka), aka == 1 || aka == 40);

  for (int day = 0; day < 7; ++day) {
    // 0x41 has bits 0 and 6 set, one bit for each day; 0x80 alone stands for every day.
    EXPECT_EQ(RunsOn(RunDays::FromWord(0x41), day), day == 0 || day == 6);
    EXPECT_TRUE(RunsOn(RunDays::FromWord(0x80), day));
  }
}

}  // namespace
}  // namespace gorvan
