#include "config/databases/btree.h"

#include <algorithm>
#include <array>
#include <vector>

namespace gorvan {
namespace {

constexpr std::int64_t kPageSize = gvDataBase::kPageSize;
// Enough for the upper levels of any tree and the leaves that one packet of messages reaches: about a megabyte.
constexpr std::size_t kMostKeptPages = 512;
constexpr std::size_t kMaxKeys = 254;
constexpr std::size_t kKeysAfterSplit = kMaxKeys / 2;
// Far more than all 32-bit keys need. A longer way down goes round in a circle.
constexpr int kMaxDepth = 16;
constexpr std::int32_t kHeaderPage = 0;
constexpr std::int32_t kFirstRoot = 1;
constexpr std::int32_t kFreeKey = 0;

struct baserecord {
  Le<std::int32_t> Root;
  Bytes<2044> Unused{};
};

struct Slot {
  Le<std::int32_t> Child;  // the page of the keys below Key; 0 in a leaf
  Le<std::int32_t> Key;
};

// The keys ascend. The first free slot holds the child for the keys above them all.
using bucketrecord = std::array<Slot, 256>;

static_assert(sizeof(baserecord) == kPageSize && sizeof(bucketrecord) == kPageSize);

// A page on the way down to a key, and the slot where the key is or belongs.
struct Visit {
  std::int32_t Number = 0;
  bucketrecord Page{};
  std::size_t Place = 0;
};

enum class Descent { Found, Absent, Damaged };

std::int32_t PageCount(const File& file) { return static_cast<std::int32_t>(file.Size() / kPageSize); }

std::size_t PlaceOf(const bucketrecord& page, std::int32_t key) {
  const auto isBelow = [key](const Slot& slot) { return slot.Key != kFreeKey && slot.Key < key; };
  return std::find_if_not(page.begin(), page.begin() + kMaxKeys, isBelow) - page.begin();
}

// readPage(number, page) is false for a page past the end of the file.
template <typename ReadPage, typename OnVisit>
Descent Descend(ReadPage readPage, std::int32_t root, std::int32_t key, OnVisit onVisit) {
  Visit visit{root};
  for (int depth = 0; depth < kMaxDepth && visit.Number > 0 && readPage(visit.Number, visit.Page); ++depth) {
    visit.Place = PlaceOf(visit.Page, key);
    const Slot& slot = visit.Page[visit.Place];
    if (slot.Key == key) return Descent::Found;
    onVisit(visit);
    if (slot.Child == 0) return Descent::Absent;
    visit.Number = slot.Child;
  }
  return Descent::Damaged;
}

// The page may end up with one key too many, for which its unused last slot has room.
void InsertInPage(Visit& visit, std::int32_t key, std::int32_t rightChild) {
  bucketrecord& page = visit.Page;
  const auto place = page.begin() + visit.Place;
  const auto last = std::find_if(place, page.begin() + kMaxKeys, [](const Slot& slot) { return slot.Key == kFreeKey; });
  // What a torn write has left behind the keys must not be taken for one.
  last->Key = kFreeKey;
  std::fill(last + 1, page.end(), Slot{});

  std::copy_backward(place, last + 1, last + 2);
  place[0].Key = key;
  place[1].Child = rightChild;
}

bool IsOverfull(const bucketrecord& page) { return page[kMaxKeys].Key != kFreeKey; }

struct Split {
  std::int32_t MiddleKey = 0;
  bucketrecord Upper{};
};

// Leaves the lower half in the page.
Split SplitPage(bucketrecord& page) {
  const auto middle = page.begin() + kKeysAfterSplit;
  Split split{middle->Key};
  std::copy(middle + 1, page.end(), split.Upper.begin());
  std::fill(middle + 1, page.end(), Slot{});
  middle->Key = kFreeKey;
  return split;
}

}  // namespace

IoResult gvDataBase::Open(const Path& path, Pages pages) {
  (void)Close();
  Result<File> file = ResetFileEx(path, OpenMode::ReadWrite, IfMissing::Create);
  if (!file) return file.Error();
  file_ = *std::move(file);

  baserecord header;
  if (!ReadPage(kHeaderPage, WritableBytesOf(header)) || header.Root < kFirstRoot || header.Root >= PageCount(file_)) {
    header = {kFirstRoot};
    kept_.clear();
    try {
      file_.Truncate(0).OrThrow();
      WritePage(kFirstRoot, BytesOf(bucketrecord{}));
      WritePage(kHeaderPage, BytesOf(header));
    } catch (...) {
      (void)Close();
      throw;
    }
  }
  root_ = header.Root;
  keepsPages_ = pages == Pages::Kept;
  return {};
}

IoResult gvDataBase::Close() {
  const IoResult closed = file_.Close();
  file_ = File();
  keepsPages_ = false;
  kept_.clear();
  return closed;
}

bool gvDataBase::ReadPage(std::int32_t number, std::span<char> page) const {
  if (const auto known = kept_.find(number); known != kept_.end()) {
    std::copy(known->second.begin(), known->second.end(), page.begin());
    return true;
  }
  if (*file_.ReadSomeAt(number * kPageSize, page) != page.size()) return false;
  Keep(number, page);
  return true;
}

void gvDataBase::WritePage(std::int32_t number, std::string_view page) {
  // What a failed write has left in the file is not known.
  kept_.erase(number);
  file_.WriteAt(number * kPageSize, page).OrThrow();
  Keep(number, page);
}

std::int32_t gvDataBase::AppendPage(std::string_view page) {
  const std::int32_t number = PageCount(file_);
  WritePage(number, page);
  return number;
}

void gvDataBase::Keep(std::int32_t number, std::span<const char> page) const {
  if (!keepsPages_ || (kept_.size() >= kMostKeptPages && !kept_.contains(number))) return;
  PageBytes& kept = kept_[number];
  std::copy_n(page.begin(), std::min(page.size(), kept.size()), kept.begin());
}

bool gvDataBase::Search(std::uint32_t key) const {
  if (!IsOpen() || key == kFreeKey) return false;
  const auto readPage = [this](std::int32_t number, bucketrecord& page) {
    return ReadPage(number, WritableBytesOf(page));
  };
  return Descend(readPage, root_, static_cast<std::int32_t>(key), [](const Visit&) {}) == Descent::Found;
}

// New pages are written before anything points to them, and a split page gives up its upper half only when that can be
// reached in its new place. So wherever this is cut short, the keys that were there can still be found.
bool gvDataBase::Insert(std::uint32_t key) {
  if (!IsOpen() || key == kFreeKey) return false;
  auto rising = static_cast<std::int32_t>(key);
  std::vector<Visit> path;
  const auto readPage = [this](std::int32_t number, bucketrecord& page) {
    return ReadPage(number, WritableBytesOf(page));
  };
  if (Descend(readPage, root_, rising, [&](const Visit& visit) { path.push_back(visit); }) != Descent::Absent) {
    return false;
  }

  std::int32_t rightChild = 0;
  auto top = path.end();
  bool splits = true;
  while (splits && top != path.begin()) {
    InsertInPage(*--top, rising, rightChild);
    splits = IsOverfull(top->Page);
    if (splits) {
      const Split split = SplitPage(top->Page);
      rising = split.MiddleKey;
      rightChild = AppendPage(BytesOf(split.Upper));
    }
  }
  if (splits) {
    const std::int32_t newRoot = AppendPage(BytesOf(bucketrecord{Slot{root_, rising}, Slot{rightChild}}));
    WritePage(kHeaderPage, BytesOf(baserecord{newRoot}));
    root_ = newRoot;
  }
  for (; top != path.end(); ++top) WritePage(top->Number, BytesOf(top->Page));
  return true;
}

}  // namespace gorvan
