// Telegard 3.0 and its successor: a file of entries and one of descriptions for each area, and one index for all.
#include <array>
#include <set>

#include "filebase/bases/file_base.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"

namespace gorvan {
namespace {

using Piece = ShortString<45>;

// Ends a chain of description records, and in the index takes the place of the area number of a
// removed entry.
constexpr std::int32_t kNone = -1;
constexpr std::uint8_t kNewEntryFlags = 44;

// Its description goes on in a chain of records.
struct ChainedEntry {
  ShortString<12> Name;
  Piece FirstPiece;
  Le<std::int32_t> FirstLink;
  Le<std::uint32_t> Size;
  Le<std::uint32_t> UploadTime;
  Le<std::uint32_t> Time;
  Bytes<4> Reserved75{};
  std::uint8_t Flags = 0;
  Bytes<4> Reserved80{};
  ShortString<36> Uploader;
  Bytes<24> Reserved121{};
};
static_assert(sizeof(ChainedEntry) == 145);

struct ChainLink {
  ShortString<12> Name;
  std::array<Piece, 5> Pieces;
  Le<std::int32_t> Next;
  Bytes<10> Reserved247{};
};
static_assert(sizeof(ChainLink) == 257);

// Position is the entry's place in its area's file, so it has to be corrected whenever an entry
// before it is dropped.
struct ChainedIndexEntry {
  ShortString<12> Name;
  Le<std::int32_t> Area;  // kNone for a removed entry
  Le<std::int32_t> Position;
  Bytes<4> Reserved21{};

  void MarkRemoved() { Area = kNone; }
};
static_assert(sizeof(ChainedIndexEntry) == 25);

// Its description is one block of text, which starts with a copy of the name field.
struct BlockEntry {
  ShortString<12> Name;
  Le<std::int32_t> TextOffset;
  Le<std::uint16_t> TextLength;
  Le<std::uint32_t> Size;
  Le<std::uint32_t> UploadTime;
  Le<std::uint32_t> Time;
  Bytes<4> Reserved31{};
  Le<std::uint32_t> Flags;
  Bytes<4> Reserved39{};
  ShortString<36> Uploader;
  Bytes<16> Reserved80{};
};
static_assert(sizeof(BlockEntry) == 96);

struct BlockIndexEntry {
  ShortString<12> Name;
  Le<std::int32_t> Area;
  Le<std::int32_t> Removed;

  void MarkRemoved() { Removed = 1; }
};
static_assert(sizeof(BlockIndexEntry) == 21);

// Keeps an area's entries and the common index in step. The derived classes supply the record
// layouts and the storage of descriptions; reading and updating are final here, so that the order
// of steps is the same for both.
template <typename Entry, typename IndexEntry>
class TelegardBase : public RecordBase<Entry> {
 protected:
  TelegardBase(const ListContext& context, std::string_view extension, std::string_view indexName)
      : RecordBase<Entry>(context, Concat(context.Area.ListPath, extension), NameForm::PaddedDotted),
        index_(this->Uses(this->SystemFile(indexName), sizeof(IndexEntry))) {}

  virtual std::string ReadDescription(const Entry& record) = 0;
  virtual void WriteDescription(Entry& record, std::string_view text, BbsUpdate& update) = 0;

 private:
  // Tells the two index layouts apart by whether they have a Position member. Without one the code
  // that handles positions is not compiled.
  static constexpr bool kIndexHasPositions = requires(IndexEntry entry) { entry.Position; };

  bool Describe(const Entry& record, filerecord& entry) final {
    entry.Size = record.Size;
    entry.Date = FileTimeFromUnix(record.Time);
    entry.LongDesc = ReadDescription(record);
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) final {
    auto sifted = this->Sift(change);
    // Taken before the new entry is appended. A file that replaces itself has its own name among
    // those to drop, and its new index entry would be marked as removed too.
    const std::int64_t oldIndexEntries = index_.Count();
    if (change.NewEntry) {
      const Entry record = NewRecord(change, update);
      IndexEntry indexed{.Name = record.Name, .Area = this->Area().Number.Value()};
      // The size before push_back is the place that the new record is about to get, counted from
      // 0: with seven entries kept it is 7.
      if constexpr (kIndexHasPositions) indexed.Position = sifted.Kept.size();
      update.Append(index_, BytesOf(indexed));
      sifted.Kept.push_back(record);
    }
    update.Replace(this->Entries(), BytesOfAll(sifted.Kept), ".TMP");
    DropFromIndex(change, oldIndexEntries, sifted.DroppedIndexes, update);
  }

  Entry NewRecord(const ListChange& change, BbsUpdate& update) {
    const filerecord& entry = *change.NewEntry;
    Entry record{.Size = Saturated<std::int32_t>(entry.Size),
                 .UploadTime = UnixDate(this->Now()),
                 .Time = UnixDate(entry.Date),
                 .Flags = kNewEntryFlags};
    // The name has to be set before WriteDescription, which copies it into the description file.
    record.Name = this->StoredName(entry);
    record.Uploader = this->UploaderName(change);
    WriteDescription(record, entry.LongDesc, update);
    return record;
  }

  void DropFromIndex(const ListChange& change, std::int64_t count, const std::vector<std::int64_t>& dropped,
                     BbsUpdate& update) {
    // Goes over the first count records of the index and skips those of other areas. A kept entry
    // moves up by the number of dropped ones before it, which lower_bound finds in the ascending
    // list: with 2 and 5 dropped, position 7 becomes 5, position 3 becomes 2 and position 1 stays.
    const StoredNames names = this->NamesToDrop(change, NameForm::PaddedDotted);
    update.ChangeRecords<IndexEntry>(index_, count, [&](IndexEntry& indexed) {
      if (indexed.Area != this->Area().Number.Value()) return;
      if (names.Has(indexed.Name)) {
        indexed.MarkRemoved();
      } else if constexpr (kIndexHasPositions) {
        indexed.Position -=
            std::lower_bound(dropped.begin(), dropped.end(), indexed.Position.Value()) - dropped.begin();
      }
    });
  }

  BbsFile& index_;
};

class ChainedBase final : public TelegardBase<ChainedEntry, ChainedIndexEntry> {
 public:
  explicit ChainedBase(const ListContext& context) : TelegardBase(context, ".FB", "FILES.IDX") {}

 private:
  std::string ReadDescription(const ChainedEntry& record) override {
    std::string text = record.FirstPiece.Str();
    std::set<std::int32_t> seen;
    // A damaged chain may lead back to a link that was read before; the set of positions ends the
    // loop there. There is no test for kNone, so Record has to give nothing for position -1.
    for (std::int32_t at = record.FirstLink; text.size() < kDescriptionLimit && seen.insert(at).second;) {
      const auto link = links_.Record<ChainLink>(at);
      if (!link) break;
      text += '\r' + Join(link->Pieces, "\r");
      // Unused pieces of a link are empty and leave carriage returns behind. After "A", the pieces
      // "B", "C" and three empty ones give "A\rB\rC" once these are cut off.
      text.resize(TrimmedRightView(text, {'\r'}).size());
      at = link->Next;
    }
    return text;
  }

  void WriteDescription(ChainedEntry& record, std::string_view text, BbsUpdate& update) override {
    // Looks at what is left of the text, so it has to be called after the pieces are cut. Count
    // grows with every Append: with 100 links in the file and eight more pieces, FirstLink is 100,
    // the first link's Next is 101 and the second link's is kNone.
    const auto linkAfter = [&](std::int64_t pending) { return text.empty() ? kNone : links_.Count() + pending; };
    record.FirstPiece = CutWrappedLine(text, Piece::kCapacity);
    record.FirstLink = linkAfter(0);
    while (!text.empty()) {
      ChainLink link{.Name = record.Name};
      for (Piece& piece : link.Pieces) piece = CutWrappedLine(text, Piece::kCapacity);
      link.Next = linkAfter(1);
      update.Append(links_, BytesOf(link));
    }
  }

  BbsFile& links_ = Uses(AreaFile(".FBE"), sizeof(ChainLink));
};

class BlockBase final : public TelegardBase<BlockEntry, BlockIndexEntry> {
 public:
  explicit BlockBase(const ListContext& context) : TelegardBase(context, ".FA", "QFILES.IDX") {}

 private:
  std::string ReadDescription(const BlockEntry& record) override {
    const std::string block = texts_.Read(record.TextOffset, sizeof record.Name + record.TextLength);
    // The copy of the name field shows whether the offset leads to this entry's text. If it does
    // not match byte for byte, the description is empty, not that of another file.
    return block.starts_with(BytesOf(record.Name)) ? block.substr(sizeof record.Name) : "";
  }

  void WriteDescription(BlockEntry& record, std::string_view text, BbsUpdate& update) override {
    record.TextOffset = update.Append(texts_, Concat(BytesOf(record.Name), text));
    // The length leaves out the copy of the name, which ReadDescription adds again when it reads
    // the block.
    record.TextLength = text.size();
  }

  // Without a record size, positions in this file are byte offsets.
  BbsFile& texts_ = Uses(AreaFile(".FAD"));
};

}  // namespace

std::unique_ptr<FileBase> MakeChainedTelegardBase(const ListContext& context) {
  return std::make_unique<ChainedBase>(context);
}

std::unique_ptr<FileBase> MakeBlockTelegardBase(const ListContext& context) {
  return std::make_unique<BlockBase>(context);
}

}  // namespace gorvan
