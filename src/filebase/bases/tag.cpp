// TAG: one directory file for each area, with one line of description for each entry.
#include "filebase/bases/file_base.h"
#include "filebase/list_dates.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

enum class Flag : std::uint8_t { Hidden = 1 };

struct Entry {
  ShortString<12> Name;
  ShortString<78> Description;
  Bytes<3> Reserved92{};
  Le<std::uint16_t> Blocks;  // in the header record: the number of records, itself included
  ShortString<36> Uploader;
  ShortString<8> DateText;
  Le<std::uint16_t> Days;
  OptionBits<Flag> Flags;
  Bytes<4> Reserved146{};
};
// Header and entries share this layout, and both are written as raw bytes, so no field may move or
// change its size.
static_assert(sizeof(Entry) == 150);

class TagBase final : public RecordBase<Entry> {
 public:
  // The 1 stands for the header record, which is not an entry.
  explicit TagBase(const ListContext& context)
      : RecordBase(context, Concat(context.Area.ListPath, ".DIR"), NameForm::PaddedDotted, 1) {}

 private:
  bool Describe(const Entry& record, filerecord& entry) override {
    entry.LongDesc = record.Description;
    return !record.Flags.Has(Flag::Hidden);
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    std::vector<Entry> records = Sift(change).Kept;
    // A new file needs its header before the entry is added. Otherwise the entry itself would be
    // at the front, and its Blocks would be overwritten below.
    if (records.empty()) records.emplace_back();
    if (const auto& entry = change.NewEntry) {
      // The reference holds as long as nothing more is added to the vector.
      Entry& record = records.emplace_back();
      record.Name = StoredName(*entry);
      // There is one line for the description, so line breaks become blanks.
      record.Description = ReplaceChar(entry->LongDesc, '\r', ' ');
      // Counts whole blocks; the rest of the size has no field here.
      record.Blocks = Saturated<std::uint16_t>(entry->Size / kBlockSize);
      record.Uploader = UploaderName(change);
      record.DateText = DateText(entry->Date, '/');
      record.Days = Saturated<std::uint16_t>(DaysSince1985(entry->Date));
    }
    // Has to come last, when the number of records is final. A header and three entries give 4.
    records.front().Blocks = Saturated<std::uint16_t>(std::ssize(records));
    update.Replace(Entries(), BytesOfAll(records), ".BAK");
  }
};

}  // namespace

std::unique_ptr<FileBase> MakeTagBase(const ListContext& context) { return std::make_unique<TagBase>(context); }

}  // namespace gorvan
