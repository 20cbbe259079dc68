/*
 * Checks a tree of signed 32-bit keys that is kept in a file of 2048-byte pages. Page 0 holds the
 * number of the root page. The other pages hold a child number, a key, the next child number and
 * so on, with child 0 in leaves. The tests build such pages by hand and compare them with the
 * stored bytes, so they fix the file format as well as the answers of Insert and Search.
 */
#include "config/databases/btree.h"

#include <gtest/gtest.h>

#include "support/faults.h"
#include "support/temp_dir.h"

namespace gorvan {
namespace {

// Fills the rest of the page with zeros. A key of 0 therefore looks like an unused place, which is
// why the tree refuses to store it.
std::string Page(const std::vector<Le<std::int32_t>>& numbers) {
  std::string page(BytesOfAll(numbers));
  page.resize(2048);
  return page;
}

// The keys from first to last, but for 0.
std::string Leaf(int first, int last) {
  std::vector<Le<std::int32_t>> numbers;
  for (int key = first; key <= last; ++key) {
    if (key != 0) numbers.insert(numbers.end(), {0, key});
  }
  return Page(numbers);
}

class BTree : public testing::Test {
 protected:
  void Open(gvDataBase::Pages pages = gvDataBase::Pages::Read) { ASSERT_TRUE(tree.Open(dir / "FILEDUPE.GVN", pages)); }
  // Written under a lower-case name but opened in upper case, so the tree has to use the existing
  // file whatever its case.
  void OpenWith(std::string_view bytes, gvDataBase::Pages pages = gvDataBase::Pages::Read) {
    dir.Write("filedupe.gvn", bytes);
    Open(pages);
  }
  std::string Stored() const { return dir.Read("filedupe.gvn"); }

  test::TempDir dir{test::RamDisk()};
  gvDataBase tree;
};

// The headers are an empty file, one a byte short of a page, and root numbers 2, 0 and -1 in a
// file whose one other page is page 1. In each case the old content gives way to a header and an
// empty root.
TEST_F(BTree, AFileWithoutAUsableHeaderStartsAfresh) {
  for (const std::string& bytes :
       {std::string(), Page({1}).substr(1), Page({2}) + Leaf(1, 5), Page({0}) + Leaf(1, 5), Page({-1}) + Leaf(1, 5)}) {
    OpenWith(bytes);
    EXPECT_TRUE(Stored() == Page({1}) + Page({}));
  }
  EXPECT_FALSE(tree.Open(dir.Root()));
  EXPECT_FALSE(tree.Insert(1) || tree.Search(1));
}

TEST_F(BTree, The255thKeySplitsTheRootInSignedOrder) {
  OpenWith("");
  // 255 inserts from the highest key down, of which 0 is refused. The 254 keys left just fill the
  // root, in ascending order and with the negative ones first.
  for (int key = 154; key >= -100; --key) EXPECT_EQ(tree.Insert(key), key != 0);
  EXPECT_FALSE(tree.Insert(154) || tree.Search(0));
  EXPECT_TRUE(Stored() == Page({1}) + Leaf(-100, 154));
  tree.Insert(155);
  // The 255th key splits the page: the middle key 28 moves up, with 127 keys to its left and 127
  // to its right. The old root stays page 1, the new half is page 2, and the header now names page
  // 3 as the root.
  EXPECT_TRUE(Stored() == Page({3}) + Leaf(-100, 27) + Leaf(29, 155) + Page({1, 28, 2}));
}

TEST_F(BTree, FindsAHundredThousandKeysOnThreeLevelsAfterReopening) {
  // The factor is odd, so different n give different keys modulo 2^32 and none of them is 0. Each
  // insert must therefore succeed.
  const auto keyOf = [](std::uint32_t n) { return n * 2654435761U; };
  OpenWith("");
  for (std::uint32_t n = 1; n <= 100000; ++n) ASSERT_TRUE(tree.Insert(keyOf(n)));
  Open();
  for (std::uint32_t n = 1; n <= 110000; ++n) ASSERT_EQ(tree.Search(keyOf(n)), n <= 100000) << n;

  const std::string bytes = Stored();
  // Starts at -1 because the first round reads the header. Following the first child gives 0 at
  // the header, 1 at the root, 2 in the middle and 3 at the leaf, whose child 0 ends the loop.
  int levels = -1;
  std::int32_t page = 0;
  do ++levels;
  while ((page = RecordFrom<Le<std::int32_t>>(bytes, page * 2048)) != 0);
  EXPECT_EQ(levels, 3);
}

TEST_F(BTree, KeptPagesMakeTheSameFile) {
  const auto keyOf = [](std::uint32_t n) { return n * 2246822519U; };
  std::string made;
  for (const gvDataBase::Pages pages : {gvDataBase::Pages::Read, gvDataBase::Pages::Kept}) {
    OpenWith("", pages);
    for (std::uint32_t n = 1; n <= 30000; ++n) {
      ASSERT_FALSE(tree.Search(keyOf(n)));
      ASSERT_TRUE(tree.Insert(keyOf(n)));
      // n / 2 + 1 is at most n, so this key is already in the tree. Looking it up moves between
      // old and new pages while the tree grows.
      ASSERT_TRUE(tree.Search(keyOf(n / 2 + 1)));
    }
    ASSERT_TRUE(tree.Close());
    if (made.empty()) {
      made = Stored();
    } else {
      EXPECT_TRUE(Stored() == made);
    }
  }
}

TEST_F(BTree, ADamagedChildEndsTheDescent) {
  // The child is the page itself, a page past the end, or a negative number. Key 50 is found
  // without going down, while 7 leads to the bad child and must neither loop nor change the file.
  for (const int child : {1, 9, -1}) {
    const std::string bytes = Page({1}) + Page({child, 50, child});
    OpenWith(bytes);
    EXPECT_TRUE(tree.Search(50));
    EXPECT_FALSE(tree.Search(7) || tree.Insert(7));
    EXPECT_TRUE(Stored() == bytes);
  }
}

TEST_F(BTree, ASplitThatIsCutShortLosesNoKey) {
  // Both trees have a full leaf of 254 keys that the insert of 1 splits. In the first the leaf is
  // the root, so the header changes too. In the second the middle key goes into an existing
  // parent.
  const std::string fullRoot = Page({1}) + Leaf(2, 255);
  const std::string fullLeaf = Page({3}) + Leaf(2, 255) + Leaf(2001, 2200) + Page({1, 2000, 2});
  for (const std::string& bytes : {fullRoot, fullLeaf}) {
    bool interrupted = true;
    // Interrupts the insert one change later in each round, until a round gets through without
    // being killed.
    for (int nth = 1; interrupted; ++nth) {
      for (const bool killed : {false, true}) {
        OpenWith(bytes, killed ? gvDataBase::Pages::Read : gvDataBase::Pages::Kept);
        if (killed) {
          interrupted = test::KilledAtChange(nth, [&] { tree.Insert(1); });
        } else {
          const test::Faults faults({.On = test::Call::Write, .Nth = nth});
          try {
            tree.Insert(1);
            // An insert that returns normally must not have met the failed write. Such a failure
            // has to arrive as an IoError.
            EXPECT_FALSE(faults.Fired());
          } catch (const IoError&) {
          }
          // Kept pages are those that reached the file.
          for (int key = 2; key <= 255; ++key) ASSERT_TRUE(tree.Search(key)) << nth;
        }
        Open();
        // Whether 1 went in is left open, but 2 to 255 must still count as present. The many new
        // keys then make the tree grow on from the state that the interruption left.
        for (int key = -400; key < 600; ++key) ASSERT_FALSE(tree.Insert(key) && key >= 2 && key <= 255) << nth;
        for (int key = -400; key < 600; ++key) ASSERT_EQ(tree.Search(key), key != 0) << nth;
      }
    }
  }
}

}  // namespace
}  // namespace gorvan
