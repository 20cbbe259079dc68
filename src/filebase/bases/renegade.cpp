// Renegade and Telegard 2.7: a directory file for each area, and one file of extended description lines for all.
#include "filebase/bases/file_base.h"
#include "filebase/list_dates.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"

namespace gorvan {
namespace {

using Line = ShortString<50>;

// Marks an entry without extended lines. DescriptionOf reads nothing from a negative start, and
// the mark stays negative when a group number is turned into a line number: -1 * 9 is -9.
constexpr std::int32_t kNotExtended = -1;
constexpr std::uint32_t kNewEntryFlags = 8;

// Its extended description is a group of a fixed number of lines.
struct GroupedEntry {
  ShortString<12> Name;
  ShortString<60> Description;
  Le<std::uint16_t> Points;
  Bytes<2> Reserved76{};
  std::uint8_t SizeRemainder = 0;
  Le<std::uint16_t> Blocks;  // in Telegard's header record: the number of files
  Bytes<2> Reserved81{};
  ShortString<36> Uploader;
  ShortString<8> DateText;
  Le<std::uint16_t> Days;
  Le<std::int32_t> Group;
  Le<std::uint32_t> Flags;
  Bytes<10> Reserved139{};
};
// Update writes the records as raw bytes, so a field that is added, resized or moved shifts all
// that follows it in files that exist already. Bytes for a new field have to come out of a
// Reserved one.
static_assert(sizeof(GroupedEntry) == 149);

// Its extended description has as many lines as it needs.
struct LinedEntry {
  ShortString<12> Name;
  ShortString<50> Description;
  Bytes<6> Reserved64{};
  Le<std::uint32_t> Size;
  Bytes<2> Reserved74{};
  ShortString<36> Uploader;
  Le<std::uint32_t> UploadTime;
  Le<std::int32_t> FirstLine;
  Le<std::uint16_t> LineCount;
  Le<std::uint32_t> Flags;
};
static_assert(sizeof(LinedEntry) == 127);

// Holds what the two record layouts share: the header record, the way a long description is split
// and the way it is put together again. The derived classes decide where the extended lines go and
// how an entry finds them.
template <typename Entry>
class RenegadeBase : public RecordBase<Entry> {
 public:
  explicit RenegadeBase(const ListContext& context)
      : RecordBase<Entry>(context, context.Area.ListPath, NameForm::PaddedDotted,
                          context.Package() == BbsPackage::Telegard27 ? 1 : 0) {}

 protected:
  bool IsTelegard() const { return this->Context().Package() == BbsPackage::Telegard27; }

  // The records that stay, after a header record that an empty file has yet to get.
  std::vector<Entry> KeptRecords(const ListChange& change) {
    std::vector<Entry> records = this->Sift(change).Kept;
    // Telegard's Update calls front() and inserts at begin() + 1, and neither is allowed on an
    // empty vector.
    if (this->Entries().Count() == 0) records.emplace_back();
    return records;
  }

  // Fills in the record's texts. Gives the lines for the extended file, or nothing for a description that is short.
  std::optional<std::vector<Line>> FillTexts(Entry& record, const ListChange& change, std::size_t mostLines) const {
    std::string_view text = change.NewEntry->LongDesc;
    record.Name = this->StoredName(*change.NewEntry);
    record.Uploader = this->UploaderName(change);
    // Telegard's own field takes up to 60 characters, while for the others a text is split from 51
    // on. One of 55 characters stays whole for Telegard; elsewhere it is wrapped and goes on in
    // the extended file.
    if (text.size() <= (IsTelegard() ? record.Description.kCapacity : Line::kCapacity)) {
      record.Description = ReplaceChar(text, '\r', ' ');
      return std::nullopt;
    }
    // Takes the first line off the text, so that CutLines below works on the rest.
    record.Description = CutWrappedLine(text, Line::kCapacity);
    const std::vector<std::string_view> lines = CutLines(text, Line::kCapacity, mostLines);
    return std::vector<Line>(lines.begin(), lines.end());
  }

  // A negative firstLine, or a first line that is not in the file, gives the short description
  // alone, without the joint. Otherwise the text ends with a carriage return. Reading stops at the
  // first missing record, as when the last group is incomplete.
  std::string DescriptionOf(const Entry& record, char joint, std::int64_t firstLine, int lineCount) {
    std::string text = record.Description.Str();
    for (int i = 0; firstLine >= 0 && i < lineCount; ++i) {
      const auto line = extended_.template Record<Line>(firstLine + i);
      if (!line) break;
      if (i == 0) text += joint;
      // The first line counts even when it is empty. Later empty ones are skipped, because
      // AppendGroup fills up a group with them: the lines "A", "" and "B" come back as "A" and
      // "B".
      if (i == 0 || !line->empty()) text += Concat(*line, '\r');
    }
    return text;
  }

  BbsFile& Extended() { return extended_; }

 private:
  // Initialised after the base class, whose context IsTelegard needs. Given the size of a line,
  // Count and Append speak of line numbers, not of bytes.
  BbsFile& extended_ = this->Uses(this->SystemFile(IsTelegard() ? "VERBOSE.DAT" : "EXTENDED.DAT"), sizeof(Line));
};

class GroupedBase final : public RenegadeBase<GroupedEntry> {
 public:
  using RenegadeBase::RenegadeBase;

 private:
  bool HasLongGroups() const { return Context().Package() == BbsPackage::Renegade; }
  int GroupLines() const { return HasLongGroups() ? 9 : 4; }

  bool Describe(const GroupedEntry& record, filerecord& entry) override {
    // With groups of four, a blank at the end of the short description stands for a line break.
    // "Foo" and "bar" are joined as "Foo bar", but "Foo " and "bar" stay on two lines.
    const char joint = HasLongGroups() || record.Description.View().ends_with(' ') ? '\r' : ' ';
    entry.Size = record.Blocks * kBlockSize + record.SizeRemainder;
    entry.Date = ParseDateText(record.DateText).value_or(0);
    // The group number is widened before the multiplication, because a damaged 32-bit value times
    // 9 could overflow.
    entry.LongDesc = DescriptionOf(record, joint, std::int64_t{record.Group} * GroupLines(), GroupLines());
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    std::vector<GroupedEntry> records = KeptRecords(change);
    // Telegard lists the newest file first.
    if (change.NewEntry) records.insert(IsTelegard() ? records.begin() + 1 : records.end(), NewRecord(change, update));
    // The header does not count itself: with three files there are four records, and the field
    // becomes 3. This has to come after the insertion.
    if (IsTelegard()) records.front().Blocks = Saturated<std::uint16_t>(std::ssize(records) - 1);
    update.Replace(Entries(), BytesOfAll(records), ".TMP");
  }

  GroupedEntry NewRecord(const ListChange& change, BbsUpdate& update) {
    constexpr std::int64_t kBlocksPerKilobyte = 1024 / kBlockSize;
    const filerecord& entry = *change.NewEntry;
    const std::int64_t blocks = entry.Size / kBlockSize + 1;
    GroupedEntry record{.Blocks = Saturated<std::uint16_t>(blocks), .Group = kNotExtended};
    // Telegard's entry gets the date of the file, the others the time at which it is added.
    // Describe later gives back whichever was stored.
    const FileTime date = IsTelegard() ? entry.Date : Now();
    record.DateText = DateText(date, '/');
    record.Days = Saturated<std::uint16_t>(DaysSince1985(date));
    if (IsTelegard()) {
      record.SizeRemainder = entry.Size % kBlockSize;
    } else {
      const std::uint16_t divisor = Context().Header.BbsBlockSize;
      // The blocks are turned into kilobytes and then divided by the configured number, so 200
      // kilobytes and a divisor of 10 give 20 points. A divisor of zero leaves the points at 0.
      if (divisor != 0) record.Points = Saturated<std::uint16_t>(blocks / kBlocksPerKilobyte / divisor);
      record.Flags = kNewEntryFlags;
    }
    // FillTexts gives nothing for a short text, and Group then keeps kNotExtended.
    if (auto lines = FillTexts(record, change, GroupLines())) record.Group = AppendGroup(std::move(*lines), update);
    return record;
  }

  // A last group that lacks lines is left alone.
  std::int64_t AppendGroup(std::vector<Line> lines, BbsUpdate& update) {
    const std::int64_t group = (Extended().Count() + GroupLines() - 1) / GroupLines();
    lines.resize(GroupLines());
    update.WriteAt(Extended(), group * GroupLines() * sizeof(Line), BytesOfAll(lines));
    return group;
  }
};

class LinedBase final : public RenegadeBase<LinedEntry> {
 public:
  using RenegadeBase::RenegadeBase;

 private:
  static constexpr int kMostLines = 99;

  bool Describe(const LinedEntry& record, filerecord& entry) override {
    entry.Size = record.Size;
    entry.Date = FileTimeFromUnix(record.UploadTime);
    // The limit also holds for reading, so that a damaged LineCount of 60000 costs no more than 99
    // reads.
    entry.LongDesc = DescriptionOf(record, '\r', record.FirstLine, std::min<int>(record.LineCount, kMostLines));
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    std::vector<LinedEntry> records = KeptRecords(change);
    if (change.NewEntry) {
      LinedEntry record{.Size = Saturated<std::int32_t>(change.NewEntry->Size),
                        .UploadTime = UnixDate(Now()),
                        .FirstLine = kNotExtended,
                        .Flags = kNewEntryFlags};
      // The rest of a long text may yield no lines. FirstLine then stays at kNotExtended and
      // LineCount at 0, so that the entry does not point at lines of a later one.
      if (const auto lines = FillTexts(record, change, kMostLines); lines && !lines->empty()) {
        record.FirstLine = update.Append(Extended(), BytesOfAll(*lines));
        record.LineCount = lines->size();
      }
      records.push_back(record);
    }
    update.Replace(Entries(), BytesOfAll(records), ".TMP");
  }
};

}  // namespace

std::unique_ptr<FileBase> MakeGroupedRenegadeBase(const ListContext& context) {
  return std::make_unique<GroupedBase>(context);
}

std::unique_ptr<FileBase> MakeLinedRenegadeBase(const ListContext& context) {
  return std::make_unique<LinedBase>(context);
}

}  // namespace gorvan
