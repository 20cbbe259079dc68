/*
 * Tests data files whose records are reached through a sorted index of keys and 16-bit record
 * numbers. A delete takes the entry out of the index and leaves the record in the data, so a pack
 * drops deleted records for good, while a reindex from the data brings them back. The tests
 * compare listings and raw index bytes, partly after operations that are made to fail or are
 * killed at one file change after another.
 */
#include <algorithm>
#include <random>

#include <gmock/gmock.h>

#include "config/keyed/gvn_areas.h"
#include "config/keyed/gvn_bbsareas.h"
#include "config/keyed/gvn_fareas.h"
#include "config/keyed/gvn_groups.h"
#include "config/keyed/gvn_hatch.h"
#include "config/keyed/gvn_magic.h"
#include "config/keyed/gvn_mareas.h"
#include "config/keyed/gvn_nodes.h"
#include "config/keyed/gvn_reports.h"
#include "config/keyed/reindex.h"
#include "shared/text/concat.h"
#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

using namespace std::string_literals;
using testing::AnyOf;
using testing::ElementsAre;

template <typename Record = FileMGRrec>
Record Area(std::string_view tag, std::uint8_t group = 0) {
  Record area;
  area.Tag = tag;
  area.Group = group;
  return area;
}

// Builds a stored text: a length byte, then the characters, padded with zeros to the capacity. The
// text must not be longer than the capacity, or the subtraction wraps round.
std::string Field(std::string_view text, std::size_t capacity) {
  return Concat(static_cast<char>(text.size()), text, std::string(capacity - text.size(), '\0'));
}

// Each entry as "key:index byte=tag of its record".
template <typename File>
std::string Listing(const File& file) {
  std::string text;
  for (std::size_t i = 0; i < file.Count(); ++i) {
    const auto record = file.Read(i);
    // The plus prints the byte as a number, and a question mark shows an entry whose record cannot
    // be read.
    text += Concat(file.GetKey(i), ':', +file.GetEntry(i).Group, '=', record ? record->Tag.View() : "?", ' ');
  }
  return text;
}

// Echoes C, A and B, of which A is deleted.
void MakeEchoes(TFAreasFile& file, const test::TempDir& dir) {
  ASSERT_TRUE(file.CreateNew(dir.Root()));
  // The records are numbered 0, 1 and 2 as added, but position 0 is the first in key order, which
  // is A. Its record 1 stays in the data file until a pack.
  for (const char* tag : {"C", "A", "B"}) ASSERT_TRUE(file.Add(Area(tag)));
  ASSERT_TRUE(file.Delete(0));
}

std::string ListingOnDisk(const test::TempDir& dir) {
  TFAreasFile file;
  return file.Open(dir.Root()) ? Listing(file) : "closed";
}

// The index of a record whose bytes are zero but for the given ones, after a blank record that must be left out.
template <typename File>
std::string IndexOf(std::initializer_list<std::pair<std::size_t, std::string>> fields) {
  std::string record(sizeof(typename File::Record), '\0');
  const std::string blank = record;
  for (const auto& [offset, bytes] : fields) record.replace(offset, bytes.size(), bytes);
  const test::TempDir dir;
  // The record under test gets number 1, since the blank one still counts as 0. The incomplete
  // tail must yield no entry.
  dir.Write(File::DataName(), blank + record + "partial");
  File file;
  EXPECT_TRUE(file.OpenForReindex(dir.Root()) && file.Reindex());
  return dir.Read(File::IndexName());
}

TEST(KeyedFile, EachIndexHasItsStoredLayout) {
  const std::string second = "\1\0"s;
  EXPECT_EQ(IndexOf<TMagicFile>({{0, "\7\2AB"}}), Field("AB", 12) + "\7" + second);
  EXPECT_EQ(IndexOf<TReportFile>({{31, "\x80"}, {33, "\1"}}), std::string(31, '\0') + "\x80\1" + second);
  EXPECT_EQ(IndexOf<THatchFile>({{0, "\2AB"}}), Field("AB", 40) + second);
  EXPECT_EQ(IndexOf<TFAreasFile>({{0, "\2AB"}, {110, "g"}}), Field("AB", 40) + "g" + second);
  EXPECT_EQ(IndexOf<TMAreasFile>({{0, "\2AB"}, {97, "g"}}), Field("AB", 40) + "g" + second);
  EXPECT_EQ(IndexOf<TNodeFile>({{0, "zzNNnnpp"}}), "zzNNnnpp" + second);
  EXPECT_EQ(IndexOf<TGroupFile>({{0, "\1*"}, {110, "g"}, {115, "u"}, {2539, "\1T"}}),
            "g" + Field("*", 40) + Field("T", 25) + "u" + second);
  EXPECT_EQ(IndexOf<TBBSAreasFile>({{0, "\2AB"}, {56, "g"}}), "g" + Field("AB", 55) + second);
  EXPECT_EQ(IndexOf<TAreasFile>({{0, "\2AB"}}), Field("AB", 55) + second);
}

TEST(KeyedFile, RandomChangesMatchAModel) {
  // Key is what the index holds and Tag what the record holds. They can differ in case, as an
  // update that changes only the case keeps the old key.
  struct Row {
    std::string Key;
    std::string Tag;
    std::uint8_t Group;
  };
  const test::TempDir dir(test::RamDisk());
  dir.Write("fareas.gvn", "");
  dir.Write("fareas.idx", "");
  TFAreasFile file;
  ASSERT_TRUE(file.Open(dir.Root()));

  std::vector<Row> model;
  std::mt19937 random(1);
  for (int step = 0; step < 1500; ++step) {
    // One of nine digits after a, b or an underscore gives 27 keys when case is ignored, so
    // duplicates are frequent.
    const std::string tag = Concat("aAbB_"[random() % 5], random() % 9);
    const auto group = static_cast<std::uint8_t>(random());
    const std::size_t at = random() % std::max<std::size_t>(model.size(), 1);
    // 0 to 2 add, 3 to 5 update, 6 and 7 delete, 8 packs, and 9 opens the file again by its
    // directory without the closing slash.
    const auto action = model.empty() ? 0 : random() % 10;
    if (action < 3) {
      const auto number = file.Add(Area(tag, group));
      ASSERT_TRUE(number);
      ASSERT_EQ(file.ReadRecord(*number)->Group, group);
      model.push_back({tag, tag, group});
    } else if (action < 6) {
      ASSERT_TRUE(file.Update(at, Area(tag, group)));
      model[at] = {EqualsNoCase(model[at].Key, tag) ? model[at].Key : tag, tag, group};
    } else if (action < 8) {
      const RecordNumber number = file.GetRecNo(at);
      ASSERT_TRUE(file.Delete(at));
      ASSERT_FALSE(file.PositionOf(number, model[at].Key));
      model.erase(model.begin() + at);
    } else if (action == 8) {
      ASSERT_TRUE(file.Pack());
      ASSERT_EQ(dir.Read("fareas.gvn").size(), model.size() * 2539);
      for (std::size_t i = 0; i < model.size(); ++i) ASSERT_EQ(file.GetRecNo(i), i);
    } else {
      ASSERT_TRUE(file.Open(dir.Root().substr(0, dir.Root().size() - 1)));
    }
    // Stability fixes the order of equal keys: an added one goes behind its equals, and a changed
    // one comes before or behind them according to where it was.
    std::stable_sort(model.begin(), model.end(), [](auto& a, auto& b) { return CompareNoCase(a.Key, b.Key) < 0; });

    std::string expected;
    for (const Row& row : model) expected += Concat(row.Key, ':', row.Group, '=', row.Tag, ' ');
    ASSERT_EQ(Listing(file), expected) << "step " << step;
    const auto first = std::find_if(model.begin(), model.end(), [&](auto& row) { return EqualsNoCase(row.Key, tag); });
    ASSERT_EQ(file.Find(tag).value_or(model.size()), static_cast<std::size_t>(first - model.begin()));
    if (at >= model.size()) continue;
    ASSERT_EQ(file.PositionOf(file.GetRecNo(at), model[at].Key), at);
    // The record number decides; the key may be that of a different record.
    ASSERT_EQ(file.PositionOf(file.GetRecNo(at), tag), at);
  }
  EXPECT_THAT(dir.List(), ElementsAre("fareas.gvn", "fareas.idx"));
}

TEST(KeyedFile, TellsWhyItDoesNotOpen) {
  const test::TempDir dir;
  TFAreasFile file;
  const auto why = [&] { return file.Open(dir.Root()) ? OpenFailure::None : file.WhyNotOpen(); };
  EXPECT_EQ(why(), OpenFailure::DataMissing);
  dir.Write("FAREAS.GVN", "");
  EXPECT_EQ(why(), OpenFailure::IndexMissing);
  // An entry takes 44 bytes, so this holds 65536 of them, one more than an index may have.
  dir.Write("FAREAS.IDX", std::string(44 * 65536, '\0'));
  EXPECT_EQ(why(), OpenFailure::IndexUnreadable);
  EXPECT_FALSE(file.Add(Area("A")) || file.Find("") || file.Read(0) || file.Pack() || file.Reindex());

  TFAreasFile holder;
  MakeEchoes(holder, dir);
  // The hold on the files must outlast a pack, so the second object is still refused below.
  ASSERT_TRUE(holder.Pack());
  EXPECT_EQ(why(), OpenFailure::InUse);
  EXPECT_FALSE(file.CreateNew(dir.Root()));
  ASSERT_TRUE(holder.Close());
  EXPECT_EQ(ListingOnDisk(dir), "B:0=B C:0=C ");
}

TEST(KeyedFile, TagsCountUpToFortyCharactersAndFoldOnlyAToZ) {
  const test::TempDir dir;
  TFAreasFile file;
  ASSERT_TRUE(file.CreateNew(dir / "new/config"));
  ASSERT_TRUE(file.Add(Area("\xC4")) && file.Add(Area(std::string(40, 'X'))));
  // Only 40 characters count, so 45 match. X comes before 0xC4 because bytes are compared without
  // a sign.
  EXPECT_EQ(file.Find(std::string(45, 'x')), 0U);
  EXPECT_EQ(file.Find("\xC4"), 1U);
  EXPECT_FALSE(file.Find("\xE4"));
}

TEST(KeyedFile, MagicsOfOneNameSortByKind) {
  const test::TempDir dir;
  TMagicFile file;
  ASSERT_TRUE(file.CreateNew(dir.Root()));
  ASSERT_TRUE(file.Add({MagicKind::ExecCommand, ShortString<12>("files")}));
  ASSERT_TRUE(file.Add({MagicKind::AdoptFile, ShortString<12>("FILES")}));
  // The names are equal when case is ignored, so the kind decides, and the one added later comes
  // first.
  EXPECT_EQ(file.Find("Files"), 0U);
  EXPECT_EQ(MagicTraits::IndexByteOf(file.GetEntry(0)), 1);
}

TEST(KeyedFile, MessageAreasInGroupOrderAreFoundUnderEitherSetting) {
  const test::TempDir dir;
  TMAreasFile grouped({.SortByGroup = true});
  ASSERT_TRUE(grouped.CreateNew(dir.Root()));
  for (const char* tag : {"A", "M", "Z"}) ASSERT_TRUE(grouped.Add(Area<EchoMGRrec>(tag, 2)));
  ASSERT_TRUE(grouped.Update(2, Area<EchoMGRrec>("Z", 1)));
  EXPECT_EQ(Listing(grouped), "Z:1=Z A:2=A M:2=M ");
  EXPECT_EQ(grouped.Find("z"), 0U);
  ASSERT_TRUE(grouped.Close());

  TMAreasFile plain;
  ASSERT_TRUE(plain.Open(dir.Root()));
  // The index is still in group order here, so the search cannot rely on the order of names. The
  // next add sorts the whole index by name.
  EXPECT_EQ(plain.Find("z"), 0U);
  ASSERT_TRUE(plain.Add(Area<EchoMGRrec>("B", 0)));
  EXPECT_EQ(Listing(plain), "A:2=A B:0=B M:2=M Z:1=Z ");
}

TEST(KeyedFile, AnUpdateThatChangesNoEntryWritesOnlyTheRecord) {
  const test::TempDir dir;
  TFAreasFile file;
  MakeEchoes(file, dir);
  // With Nth at 0 no change fails; they are only counted.
  const test::Faults changes({.Nth = 0});
  ASSERT_TRUE(file.Update(0, Area("b")));
  EXPECT_EQ(changes.Count(), 1);
  EXPECT_EQ(Listing(file), "B:0=b C:0=C ");
}

TEST(KeyedFile, RecordNumbersAndTheCountNeverWrap) {
  const test::TempDir dir;
  TNodeFile file;
  NodeMGRrec node;
  node.Address = {2, 280, 1};
  dir.Write("NODEFILE.GVN", std::string(398 * 65535, '\0'));
  dir.Write("NODEFILE.IDX", std::string(10 * 65535, '\0'));
  ASSERT_TRUE(file.Open(dir.Root()));
  // Number 65535 would fit, but the count would become 65536. Once two entries are gone that
  // number is given out, and the next add fails because 65536 does not fit into 16 bits, though
  // the index has room.
  EXPECT_FALSE(file.Add(node));
  ASSERT_TRUE(file.Delete(0) && file.Delete(0));
  EXPECT_EQ(*file.Add(node), 65535);
  EXPECT_FALSE(file.Add(node));
}

TEST(KeyedFile, PackDropsAnEntryWithoutARecord) {
  const test::TempDir dir;
  dir.Write("FAREAS.GVN", BytesOf(Area("B")));
  // The entry for A points at record 7, while the data file holds record 0 alone.
  dir.Write("FAREAS.IDX", Field("A", 40) + "\0\7\0"s + Field("B", 40) + "\0\0\0"s + "partial");
  TFAreasFile file;
  ASSERT_TRUE(file.Open(dir.Root()));
  EXPECT_EQ(Listing(file), "A:0=? B:0=B ");
  ASSERT_TRUE(file.Pack());
  EXPECT_EQ(Listing(file), "B:0=B ");
}

TEST(KeyedFile, AFailedChangeLeavesEverythingAsItWas) {
  const std::function<IoResult(TFAreasFile&)> changes[] = {
      [](TFAreasFile& file) { return file.Add(Area("D")).Error(); },
      [](TFAreasFile& file) { return file.Update(0, Area("Z")); },
      [](TFAreasFile& file) { return file.Delete(0); },
      [](TFAreasFile& file) { return file.Reindex(); },
  };
  for (const auto& change : changes) {
    const test::TempDir dir;
    TFAreasFile file;
    MakeEchoes(file, dir);
    const std::string before = dir.Read("FAREAS.GVN") + dir.Read("FAREAS.IDX");
    // Lets the first change to the files fail, then the second, and so on until the operation gets
    // through without a failure. The same object goes through all rounds, so it must stay usable
    // after each one.
    for (int nth = 1;; ++nth) {
      const test::Faults faults({.Nth = nth});
      const IoResult changed = change(file);
      ASSERT_EQ(static_cast<bool>(changed), !faults.Fired()) << nth;
      if (changed) break;
      // For the message that tells the operator which of the two it was, and not by a temporary name.
      EXPECT_THAT(changed.Location().Text(), AnyOf(dir / "FAREAS.GVN", dir / "FAREAS.IDX")) << nth;
      EXPECT_TRUE(dir.Read("FAREAS.GVN") + dir.Read("FAREAS.IDX") == before) << nth;
      EXPECT_EQ(Listing(file), "B:0=B C:0=C ");
      EXPECT_THAT(dir.List(), ElementsAre("FAREAS.GVN", "FAREAS.IDX"));
    }
  }
}

TEST(KeyedFile, APackThatFailsOrIsKilledNeverLeavesAWrongIndex) {
  for (const bool killed : {false, true}) {
    bool interrupted = true;
    for (int nth = 1; interrupted; ++nth) {
      const test::TempDir dir;
      TFAreasFile file;
      MakeEchoes(file, dir);
      if (killed) {
        interrupted = test::KilledAtChange(nth, [&] { (void)file.Pack(); });
      } else {
        const test::Faults faults({.Nth = nth});
        const IoResult packed = file.Pack();
        interrupted = faults.Fired();
        // A pack that fails may leave the file closed, but an open one must list the right
        // entries.
        EXPECT_EQ(Listing(file), packed || file.IsOpen() ? "B:0=B C:0=C " : "");
      }
      (void)file.Close();
      // A missing index is an accepted outcome, a wrong one is not. Without an index nothing tells
      // that A was deleted, so the rebuild below brings it back if its record is still in the
      // data.
      EXPECT_EQ(ListingOnDisk(dir), dir.Exists("FAREAS.IDX") ? "B:0=B C:0=C " : "closed") << nth;
      RebuildIndexFiles(dir.Root(), false);
      EXPECT_THAT(ListingOnDisk(dir), AnyOf("B:0=B C:0=C ", "A:0=A B:0=B C:0=C ")) << nth;
    }
  }
}

TEST(RebuildIndexFiles, PacksOnlyOnASoundIndex) {
  const std::string b = Field("B", 40) + "\0\2\0"s;
  const std::string c = Field("C", 40) + "\0\0\0"s;
  // After the sound index come one that is missing, one that is empty, one cut short, one that
  // names record 2 twice, one that gives the key C to record 1, which holds A, and one that points
  // at record 3 where the last is 2.
  const std::optional<std::string> indexes[] = {
      b + c, std::nullopt, "", b + c.substr(0, 20), b + b, b + Field("C", 40) + "\0\1\0"s, Field("C", 40) + "\0\3\0"s,
  };
  for (const auto& index : indexes) {
    const test::TempDir dir;
    dir.Write("FAREAS.GVN", Concat(BytesOf(Area("C")), BytesOf(Area("A")), BytesOf(Area("B"))));
    if (index) dir.Write("FAREAS.IDX", *index);
    const bool sound = &index == indexes;

    const auto outcomes = RebuildIndexFiles(dir.Root(), false);
    ASSERT_EQ(outcomes.size(), 9U);
    EXPECT_EQ(outcomes[0].Status, RebuildStatus::Absent);
    EXPECT_EQ(outcomes[3].DataName, "FAREAS.GVN");
    EXPECT_EQ(outcomes[3].Status, sound ? RebuildStatus::Packed : RebuildStatus::Reindexed);
    // A pack keeps the two listed records; a reindex takes in all three, A included.
    EXPECT_EQ(outcomes[3].Entries, sound ? 2U : 3U);
    EXPECT_EQ(ListingOnDisk(dir), sound ? "B:0=B C:0=C " : "A:0=A B:0=B C:0=C ");
    EXPECT_THAT(dir.List(), ElementsAre("FAREAS.GVN", "FAREAS.IDX"));
  }
}

TEST(RebuildIndexFiles, OrdersMessageAreasAsAskedAndReportsTrouble) {
  const test::TempDir dir;
  dir.Write("MAREAS.GVN", Concat(BytesOf(Area<EchoMGRrec>("A", 2)), BytesOf(Area<EchoMGRrec>("B", 1))));
  dir.Write("HATCH.GVN", "");
  TFAreasFile holder;
  MakeEchoes(holder, dir);
  const auto faults = test::Faults::Unwritable("HATCH.$");

  const auto outcomes = RebuildIndexFiles(dir.Root(), true);
  EXPECT_EQ(outcomes[2].Status, RebuildStatus::Failed);
  EXPECT_EQ(outcomes[3].Status, RebuildStatus::InUse);
  // Neither the failed HATCH file nor the held FAREAS file keeps this index from being built.
  // Group 1 comes before group 2, so B leads with record number 1.
  EXPECT_EQ(dir.Read("MAREAS.IDX"), Field("B", 40) + "\1\1\0"s + Field("A", 40) + "\2\0\0"s);
}

}  // namespace
}  // namespace gorvan
