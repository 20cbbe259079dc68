// SynchroNet BBS 2.x: an index of the area's files, which points into a file of text fields; the extended description
// of an entry has the same record number in a third file.
#include "filebase/bases/file_base.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"

namespace gorvan {
namespace {

// Fills what a field does not use. As the first byte of a record it marks a removed entry.
constexpr char kEndOfText = '\x03';

// A field takes N + 2 bytes, because a line end follows each text. These line ends are part of the
// 118 bytes of a Data record.
template <std::size_t N>
struct TextField {
  Chars<N> Text{};
  Chars<2> End = {'\r', '\n'};

  TextField() = default;
  explicit TextField(std::string_view text) { StrToFixedField(text, Text, kEndOfText); }
};

struct Data {
  TextField<7> Size;
  TextField<58> Description;
  TextField<30> Uploader;
  TextField<5> Downloads;
  TextField<3> OpenCount;
  TextField<3> Flags;  // starts with "1" when there is an extended description

  // The size comes first in the record and starts with a digit in the entries that Add writes, so
  // this byte cannot be mistaken for one of theirs.
  bool IsRemoved() const { return Size.Text.front() == kEndOfText; }
};
static_assert(sizeof(Data) == 118);

struct IndexEntry {
  Chars<11> Name{};
  Le<std::uint16_t> OffsetLow;
  std::uint8_t OffsetHigh = 0;
  Le<std::uint32_t> Time;
  Bytes<4> Reserved18{};

  static constexpr std::int64_t kOffsetLimit = 1 << 24;

  // The index stores a byte offset in 24 bits. Record 600 lies at 600 * 118 = 70800, kept as 1 in
  // OffsetHigh and 5264 in OffsetLow; dividing by 118 gives 600 again.
  std::int64_t DataRecord() const { return (OffsetHigh << 16 | OffsetLow) / sizeof(Data); }
  void SetOffset(std::int64_t offset) {
    OffsetLow = static_cast<std::uint16_t>(offset);
    OffsetHigh = static_cast<std::uint8_t>(offset >> 16);
  }
};
static_assert(sizeof(IndexEntry) == 22);

using ExtendedText = NulString<512>;

class SynchroNetBase final : public RecordBase<IndexEntry> {
 public:
  explicit SynchroNetBase(const ListContext& context)
      : RecordBase(context, Concat(context.Area.ListPath, ".IXB"), NameForm::PaddedDotless) {}

 private:
  bool Describe(const IndexEntry& record, filerecord& entry) override {
    const auto data = data_.Record<Data>(record.DataRecord());
    if (!data || data->IsRemoved()) return false;
    // The description file may be shorter than the data file; the entry then has just its one
    // line.
    const ExtendedText extended = extended_.Record<ExtendedText>(record.DataRecord()).value_or(ExtendedText{});
    entry.Date = FileTimeFromUnix(record.Time);
    entry.LongDesc =
        PCharJoinLines(Concat(CutAtChar(BytesOf(data->Description.Text), kEndOfText), '\r', extended), {'\n'});
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    Sifted sifted = Sift(change);
    // Must be taken before Add, which appends to the same file.
    const std::int64_t oldRecords = data_.Count();
    if (change.NewEntry) sifted.Kept.push_back(Add(*change.NewEntry, UploaderName(change), update));
    update.Replace(Entries(), BytesOfAll(sifted.Kept), ".TXB");
    for (const IndexEntry& dropped : sifted.Dropped) {
      // A damaged index entry may point past the old end of the data. With 40 records, one that
      // points to record 40 would otherwise mark the record that Add has just written as removed.
      if (dropped.DataRecord() >= oldRecords) continue;
      update.WriteAt(data_, dropped.DataRecord() * sizeof(Data), BytesOf(kEndOfText));
    }
  }

  IndexEntry Add(const filerecord& entry, std::string_view uploader, BbsUpdate& update) {
    constexpr std::int64_t kLargestSize = 9'999'999;
    constexpr std::size_t kExtendedWidth = 45;
    constexpr std::size_t kMostExtendedLines = 10;

    std::string_view rest = entry.LongDesc;
    // Takes the first line off rest. What remains decides the flag below and becomes the extended
    // description.
    const std::string_view firstLine = CutWrappedLine(rest, sizeof(Data::Description.Text));
    // Larger sizes are capped, since the field has room for seven digits.
    const Data data{TextField<7>(Concat(std::min(entry.Size, kLargestSize))),
                    TextField<58>(firstLine),
                    TextField<30>(uploader),
                    TextField<5>("0"),
                    TextField<3>("0"),
                    TextField<3>(rest.empty() ? " 00" : "100")};
    const std::int64_t number = update.Append(data_, BytesOf(data));
    const std::int64_t offset = number * sizeof(Data);
    // SetOffset would silently drop the bits above the 24th. Record 142179 is the last that fits,
    // at offset 16777122.
    if (offset >= IndexEntry::kOffsetLimit) data_.FailAsDamaged();

    ExtendedText extended;
    // Ten lines of 45 characters and nine separators of two make 468 characters at most, which fit
    // into the 512 bytes.
    extended = Join(CutLines(rest, kExtendedWidth, kMostExtendedLines), "\n\r");
    // The same number as in the data file, as Describe looks up both with it.
    update.WriteRecord(extended_, number, extended);
    // Record 0 holds the time of the last addition in the station's local time. A change without a
    // new entry does not touch it.
    update.WriteRecord(updated_, 0, Le<std::uint32_t>(UnixDate(Now(), Context().Station.Setup().UtcOffset)));

    IndexEntry indexed{.Time = UnixDate(entry.Date)};
    StrToFixedField(StoredName(entry), indexed.Name);
    indexed.SetOffset(offset);
    return indexed;
  }

  BbsFile& data_ = Uses(AreaFile(".DAT"), sizeof(Data));
  BbsFile& extended_ = Uses(AreaFile(".EXB"), sizeof(ExtendedText));
  BbsFile& updated_ = Uses(AreaFile(".DAB"));
};

}  // namespace

std::unique_ptr<FileBase> MakeSynchroNetBase(const ListContext& context) {
  return std::make_unique<SynchroNetBase>(context);
}

}  // namespace gorvan
