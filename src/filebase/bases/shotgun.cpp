// ShotGun: a sorted file of entries and a file of description lines for each area, whose area records count them.
#include "filebase/bases/file_base.h"
#include "filebase/bases/shotgun_area.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

using Line = ShortString<46>;

struct Entry {
  ShortString<12> Name;
  Le<std::uint32_t> Size;
  Le<std::uint32_t> Date;
  Le<std::int32_t> FirstLine;  // from 1
  std::uint8_t LineCount = 0;
  Bytes<6> Reserved26{};
  ShortString<30> Uploader;
  Le<std::uint32_t> UploadDate;
  Bytes<5> Reserved67{};
};
// The files are read and written as raw records of this size, so the layout must stay as it is,
// byte for byte.
static_assert(sizeof(Entry) == 72);

// Names are in the order of their bytes, as ShotGun sorts them.
bool ComesBefore(const Entry& a, const Entry& b, ShotGunOrder order) {
  // The comparisons are strict, so a new entry goes after those that equal it. A value outside the
  // enumeration falls through to false, which puts the new entry at the end.
  switch (order) {
    case ShotGunOrder::NameUp:
      return a.Name.View() < b.Name.View();
    case ShotGunOrder::NameDown:
      return a.Name.View() > b.Name.View();
    case ShotGunOrder::DateUp:
      return a.Date < b.Date;
    case ShotGunOrder::DateDown:
      return a.Date > b.Date;
    case ShotGunOrder::SizeUp:
      return a.Size < b.Size;
    case ShotGunOrder::SizeDown:
      return a.Size > b.Size;
  }
  return false;
}

class ShotGunBase final : public RecordBase<Entry> {
 public:
  explicit ShotGunBase(const ListContext& context)
      : RecordBase(context, Concat(context.Area.ListPath, ".FIL"), NameForm::AsItIs) {}

 private:
  // What a change adds to the counts of an area. Both numbers are negative when more is removed
  // than added.
  struct Tally {
    std::int64_t Files = 0;
    std::int64_t Bytes = 0;
  };

  bool Describe(const Entry& record, filerecord& entry) override {
    std::string text;
    for (int i = 0; record.FirstLine > 0 && i < record.LineCount; ++i) {
      // FirstLine counts from 1 and the records of the file from 0. With FirstLine 5 and LineCount
      // 3, records 4, 5 and 6 are read; a FirstLine of 0 means no lines.
      const auto line = lines_.Record<Line>(std::int64_t{record.FirstLine} - 1 + i);
      if (!line) break;
      text += Concat(*line, '\r');
    }
    entry.Size = record.Size;
    entry.Date = FromDosStamp(record.Date);
    entry.LongDesc = TrimmedRightView(text, {'\r'});
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    Sifted sifted = Sift(change);
    Tally tally{.Files = -std::ssize(sifted.Dropped)};
    // Replacing a file of 1000 bytes by one of 1500 gives -1000 here and +1500 below: 500 bytes
    // more and no change in the number of files.
    for (const Entry& dropped : sifted.Dropped) tally.Bytes -= dropped.Size;
    if (change.NewEntry) {
      const Entry record = NewRecord(change, update);
      // When the area's record cannot be read, the default one has an order of 0, and the new
      // entry comes last.
      const ShotGunOrder order = allAreas_.Record<ShotGunArea>(Area().BbsPos1).value_or(ShotGunArea{}).Order;
      // Relies on the kept entries being sorted already: the new one goes before the first that
      // should follow it, and the rest are not sorted again.
      const auto place = std::find_if(sifted.Kept.begin(), sifted.Kept.end(),
                                      [&](const Entry& kept) { return ComesBefore(record, kept, order); });
      sifted.Kept.insert(place, record);
      ++tally.Files;
      // Takes the size as stored, which may have been capped, since that is what a later removal
      // subtracts.
      tally.Bytes += record.Size;
    }
    update.Replace(Entries(), BytesOfAll(sifted.Kept), ".TMP");
    Count(allAreas_, Area().BbsPos1, tally, update);
    // For an area without a group both references name the same area file, and a second call would
    // count the change twice.
    if (Area().BbsNumber != ShotGunArea::kNoGroup) Count(groupAreas_, Area().BbsPos2, tally, update);
  }

  Entry NewRecord(const ListChange& change, BbsUpdate& update) {
    constexpr std::size_t kMostLines = 18;
    const filerecord& entry = *change.NewEntry;
    std::string_view text = entry.LongDesc;
    const std::vector<std::string_view> pieces = CutLines(text, Line::kCapacity, kMostLines);
    // Append gives the position of the first line from 0, hence the + 1 below. An empty
    // description adds no lines and has a LineCount of 0, so Describe does not follow its
    // FirstLine.
    Entry record{.Size = Saturated<std::int32_t>(entry.Size),
                 .Date = ToDosStamp(entry.Date),
                 .FirstLine = update.Append(lines_, BytesOfAll(std::vector<Line>(pieces.begin(), pieces.end()))) + 1,
                 .LineCount = static_cast<std::uint8_t>(pieces.size()),
                 .UploadDate = ToDosStamp(Now())};
    record.Name = entry.Name;
    record.Uploader = UploaderName(change);
    return record;
  }

  static void Count(BbsFile& areas, std::int64_t position, Tally tally, BbsUpdate& update) {
    auto area = areas.Record<ShotGunArea>(position);
    // An area file without this record is left alone, and the entry is stored all the same.
    if (!area) return;
    area->FileCount = Saturated<std::uint16_t>(area->FileCount + tally.Files);
    area->ByteCount = Saturated<std::int32_t>(area->ByteCount + tally.Bytes);
    update.WriteRecord(areas, position, *area);
  }

  BbsFile& allAreas_ = Uses(SystemFile(ShotGunAreaFile(ShotGunArea::kNoGroup)), sizeof(ShotGunArea));
  // Group 12 has the file FA000012.DAT; group 0 leads to FA000000.DAT, the file of all areas.
  BbsFile& groupAreas_ = Uses(SystemFile(ShotGunAreaFile(Area().BbsNumber)), sizeof(ShotGunArea));
  BbsFile& lines_ = Uses(AreaFile(".TXT"), sizeof(Line));
};

}  // namespace

std::unique_ptr<FileBase> MakeShotGunBase(const ListContext& context) { return std::make_unique<ShotGunBase>(context); }

}  // namespace gorvan
