// The two generations of Ezycom. Both mark removed entries in place and keep one index for all areas.
#include <utility>

#include "filebase/bases/file_base.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/numbers.h"
#include "shared/time/date.h"

namespace gorvan {
namespace {

// EzycomBase tests Removed alone, while EzyCom110Base passes over an entry that has any of the
// three.
enum class EntryFlag : std::uint8_t { Hidden4 = 4, Hidden16 = 16, Removed = 32 };
enum class IndexFlag : std::uint8_t { Removed = 1 };

// A ShortString takes one byte more than its capacity: 13 + 51 + 4 + 2 + 1 puts Reserved71 at byte
// 71.
struct EzycomEntry {
  ShortString<12> Name;
  ShortString<50> Description;
  Le<std::uint32_t> Size;
  Le<std::uint16_t> Date;
  OptionBits<EntryFlag> Flags;
  Bytes<1> Reserved71{};
  ShortString<35> Uploader;
  Bytes<2> Reserved108{};
};
static_assert(sizeof(EzycomEntry) == 110);

struct EzycomIndexEntry {
  ShortString<12> Name;
  Le<std::uint16_t> Area;
  OptionBits<IndexFlag> Flags;
};
static_assert(sizeof(EzycomIndexEntry) == 16);

struct EzyCom110Entry {
  Le<std::uint32_t> TextOffset;
  Le<std::uint16_t> TextLength;
  OptionBits<EntryFlag> Flags;
  ShortString<12> Name;
  Le<std::uint16_t> Area;
  Le<std::uint32_t> Size;
  Le<std::uint16_t> Date;
  Le<std::uint16_t> UploadDate;
  Bytes<5> Reserved30{};
  ShortString<35> Uploader;
  Bytes<57> Reserved71{};
};
static_assert(sizeof(EzyCom110Entry) == 128);

struct EzyCom110IndexEntry {
  ShortString<12> Name;
  Le<std::uint16_t> Area;
  OptionBits<IndexFlag> Flags;
  Le<std::uint32_t> Size;
};
static_assert(sizeof(EzyCom110IndexEntry) == 20);

struct SystemInfo {
  Bytes<46> Reserved0{};
  Le<std::uint16_t> TotalFiles;
  Bytes<120> Reserved48{};
};
static_assert(sizeof(SystemInfo) == 168);

// Ezycom counts days and months from 0, where DOS counts them from 1.
constexpr std::uint16_t kDateBias = 33;

// A DOS date word has the day in bits 0 to 4 and the month from bit 5, so 33 takes one from each.
// 15 March 1995 is 7680 + 96 + 15 = 7791 in DOS and 7758 here, which is 7680 + 64 + 14.
std::uint16_t ToEzycomDate(FileTime date) { return DosDateWord(ToDosStamp(date)) - kDateBias; }
// A stored 0 comes out as 1 January 1980, the first date DOS can express.
FileTime FromEzycomDate(std::uint16_t date) { return FromDosStamp(DosStamp(date + kDateBias)); }

std::string SystemInfoFile(const ListContext& context) { return JoinPath(context.Header.BbsConfigDir, "SYSINFO.BBS"); }

// Reads and rewrites the whole record, so the reserved bytes go back as they were. The total stops
// at 65535 instead of wrapping to 0.
void CountNewFile(BbsFile& systemInfo, BbsUpdate& update) {
  auto info = RecordFrom<SystemInfo>(systemInfo.Read(0, sizeof(SystemInfo)));
  info.TotalFiles = Saturated<std::uint16_t>(info.TotalFiles + 1);
  update.WriteRecord(systemInfo, 0, info);
}

// The index holds the files of all areas, so the area has to match as well as the name; otherwise
// a file of the same name in another area would be marked too.
template <typename IndexEntry>
void MarkInIndex(BbsFile& index, std::int64_t count, std::uint16_t area, const StoredNames& names, BbsUpdate& update) {
  update.ChangeRecords<IndexEntry>(index, count, [&](IndexEntry& entry) {
    if (entry.Area == area && names.Has(entry.Name)) entry.Flags.Set(IndexFlag::Removed);
  });
}

class EzycomBase final : public RecordBase<EzycomEntry> {
 public:
  // ListPath is the name of the entries file itself here; no extension is added.
  explicit EzycomBase(const ListContext& context) : RecordBase(context, context.Area.ListPath, NameForm::AsItIs) {}

 private:
  bool Describe(const EzycomEntry& record, filerecord& entry) override {
    // Returning false makes ReadNext go on to the next record. Besides removed entries this passes
    // over those whose description begins with a slash.
    if (record.Flags.Has(EntryFlag::Removed) || record.Description.View().starts_with('/')) return false;
    entry.Size = record.Size;
    entry.Date = FromEzycomDate(record.Date);
    entry.LongDesc = record.Description;
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    // Both counts are taken before Add, so that an entry replacing one of the same name is not
    // marked with it. With 10 old entries the new one is the eleventh, and only the first 10 are
    // offered for marking.
    const std::int64_t oldEntries = Entries().Count();
    const std::int64_t oldIndexEntries = index_.Count();
    if (change.NewEntry) Add(*change.NewEntry, UploaderName(change), update);
    MarkDropped(change, update, oldEntries, [](EzycomEntry& record) { record.Flags.Set(EntryFlag::Removed); });
    // The index stores padded names while the entries file has them as they are, so the names to
    // drop are built again in the padded form.
    MarkInIndex<EzycomIndexEntry>(index_, oldIndexEntries, Area().Number, NamesToDrop(change, NameForm::Padded),
                                  update);
  }

  void Add(const filerecord& entry, std::string_view uploader, BbsUpdate& update) {
    EzycomEntry record{.Size = Saturated<std::int32_t>(entry.Size), .Date = ToEzycomDate(entry.Date)};
    record.Name = entry.Name;
    // The cut comes before the carriage returns are taken out: 50 characters with two of them are
    // stored as 48, even if the description went on.
    record.Description = RemoveChar(entry.LongDesc.substr(0, record.Description.kCapacity), '\r');
    record.Uploader = uploader;
    update.Append(Entries(), BytesOf(record));

    // The area must be the same number that Update passes to MarkInIndex, or the entry could not
    // be found there for removal.
    EzycomIndexEntry indexed{.Area = Area().Number};
    indexed.Name = PaddedName83(entry.Name, NameForm::Padded);
    update.Append(index_, BytesOf(indexed));
    CountNewFile(systemInfo_, update);
  }

  BbsFile& index_ = Uses(SystemFile("FFIDX.EZY"), sizeof(EzycomIndexEntry));
  // Declared through Uses, so Open and Write open it with the other files, and the base fails if
  // it cannot be opened.
  BbsFile& systemInfo_ = Uses(SystemInfoFile(Context()));
};

// The files of a hundred areas share a directory.
std::string EzyCom110File(const FileAreaRecord& area, std::string_view kind) {
  // Area 100 still falls in AREA1 and area 101 is the first in AREA2. For area 250, (250 - 1) /
  // 100 + 1 is 3, so kind FLH gives AREA3/FLH00250.BBS.
  return JoinPath(area.ListPath,
                  Concat("AREA", (area.Number - 1) / 100 + 1, '/', kind, ZeroPadded(area.Number, 5), ".BBS"));
}

class EzyCom110Base final : public RecordBase<EzyCom110Entry> {
 public:
  // The file name is made from `context`, since Area() cannot be used before the base class is
  // constructed.
  explicit EzyCom110Base(const ListContext& context)
      : RecordBase(context, EzyCom110File(context.Area, "FLH"), NameForm::AsItIs) {}

 private:
  // An entry without a description is given only when no other matches.
  std::optional<filerecord> ReadNext(const NameMask& mask) override {
    // Holds the latest match without a description while the walk looks for one that has it. If a
    // described match follows, the held one is given up and no later call returns it.
    std::optional<filerecord> last;
    while (auto entry = RecordBase::ReadNext(mask)) {
      if (!entry->LongDesc.empty()) return entry;
      last = std::move(entry);
    }
    // The walk is at its end here, so the next call finds nothing unless Rewind comes first.
    return last;
  }

  bool Describe(const EzyCom110Entry& record, filerecord& entry) override {
    for (EntryFlag hiding : {EntryFlag::Hidden4, EntryFlag::Hidden16, EntryFlag::Removed}) {
      if (record.Flags.Has(hiding)) return false;
    }
    entry.Size = record.Size;
    entry.Date = FromEzycomDate(record.Date);
    entry.LongDesc = texts_.ReadText(record.TextOffset, kDescriptionLimit);
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    // As in EzycomBase, the counts come before Add to keep the new records out of the marking.
    const std::int64_t oldEntries = Entries().Count();
    const std::int64_t oldIndexEntries = index_.Count();
    if (change.NewEntry) Add(*change.NewEntry, UploaderName(change), update);
    const int removed =
        MarkDropped(change, update, oldEntries, [](EzyCom110Entry& record) { record.Flags.Set(EntryFlag::Removed); });
    // Entries and index carry BbsNumber, as Add writes it, whereas the file names and the place in
    // the count file go by Number.
    MarkInIndex<EzyCom110IndexEntry>(index_, oldIndexEntries, Area().BbsNumber, NamesToDrop(change, NameForm::Padded),
                                     update);
    // Replacing one entry gives 1 - 1 = 0 and leaves the count alone; a plain addition gives 1,
    // and dropping two without a new entry gives -2.
    CountInArea((change.NewEntry ? 1 : 0) - removed, update);
  }

  void Add(const filerecord& entry, std::string_view uploader, BbsUpdate& update) {
    // The stored text ends in a carriage return and a NUL, and TextLength counts both: "ABC" takes
    // 5 bytes, and so does "ABC" that already ends in a carriage return.
    const std::string text = Concat(entry.LongDesc, entry.LongDesc.ends_with('\r') ? "" : "\r", '\0');
    EzyCom110Entry record{.TextOffset = update.Append(texts_, text),
                          .TextLength = text.size(),
                          .Area = Area().BbsNumber,
                          .Size = Saturated<std::int32_t>(entry.Size),
                          .Date = ToEzycomDate(entry.Date),
                          .UploadDate = ToEzycomDate(Now())};
    record.Name = entry.Name;
    record.Uploader = uploader;
    update.Append(Entries(), BytesOf(record));

    // Area and size are copied from the record, so that the index agrees with the entry, including
    // a size that was capped.
    EzyCom110IndexEntry indexed{.Area = record.Area, .Size = record.Size};
    indexed.Name = PaddedName83(entry.Name, NameForm::Padded);
    update.Append(index_, BytesOf(indexed));
    // This file is not declared through Uses, so a BBS without it can still have its base opened
    // and changed; the total is then skipped.
    if (FileCanBeOpened(systemInfo_.Location())) CountNewFile(systemInfo_, update);
  }

  void CountInArea(int difference, BbsUpdate& update) {
    using Count = Le<std::uint16_t>;
    // Area number 0 has no place in the file, as it would ask for record -1.
    if (difference == 0 || Area().Number == 0 || !FileCanBeOpened(counts_.Location())) return;
    // Records count from 0, so area 5 has record 4. A record that is not there counts as 0, and
    // the sum is held between 0 and 65535.
    const Count old = counts_.Record<Count>(Area().Number - 1).value_or(0);
    update.WriteRecord(counts_, Area().Number - 1, Count(Saturated<std::uint16_t>(old + difference)));
  }

  BbsFile& index_ = Uses(SystemFile("FFIDX.BBS"), sizeof(EzyCom110IndexEntry));
  BbsFile& texts_ = Uses(EzyCom110File(Area(), "FLT"));
  // These two are kept up only where the BBS has them.
  BbsFile systemInfo_{Context().HostFile(SystemInfoFile(Context()))};
  BbsFile counts_{Context().HostFile(JoinPath(Area().ListPath, "FLCOUNT.BBS"))};
};

}  // namespace

std::unique_ptr<FileBase> MakeEzycomBase(const ListContext& context) { return std::make_unique<EzycomBase>(context); }

std::unique_ptr<FileBase> MakeEzyCom110Base(const ListContext& context) {
  return std::make_unique<EzyCom110Base>(context);
}

}  // namespace gorvan
