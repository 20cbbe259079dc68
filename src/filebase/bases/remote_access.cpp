// RemoteAccess 2.xx: a header file, an index with a record for each of its records, and a file of descriptions.
#include "filebase/bases/file_base.h"
#include "shared/text/concat.h"
#include "shared/text/long_text.h"
#include "shared/text/pattern.h"

namespace gorvan {
namespace {

enum class Attribute : std::uint8_t { Removed = 1, Hidden2 = 2, Hidden8 = 8, Hidden32 = 32 };

struct Header {
  ShortString<12> Name;
  Le<std::uint32_t> Size;
  Le<std::uint32_t> Crc;
  ShortString<35> Uploader;
  Le<std::uint32_t> UploadDate;
  Le<std::uint32_t> FileDate;
  Le<std::uint32_t> SecondDate;
  Bytes<2> Reserved69{};
  OptionBits<Attribute> Attributes;
  Bytes<98> Reserved72{};
  Le<std::uint32_t> TextOffset;
  Bytes<20> Reserved174{};
};
static_assert(sizeof(Header) == 194);

struct IndexEntry {
  ShortString<12> Name;
  Le<std::uint32_t> UploadDate;
  Bytes<20> Reserved17{};
  Le<std::uint32_t> TextOffset;
};
static_assert(sizeof(IndexEntry) == 41);

// Each kind of file has a directory named like its extension.
std::string BaseFile(const ListContext& context, std::string_view kind) {
  return JoinPath(context.Header.BbsFileBaseDir, Concat(kind, "/FDB", context.Area.Number, '.', kind));
}

class RemoteAccessBase final : public RecordBase<Header> {
 public:
  explicit RemoteAccessBase(const ListContext& context)
      : RecordBase(context, BaseFile(context, "HDR"), NameForm::AsItIs) {}

 private:
  bool Describe(const Header& record, filerecord& entry) override {
    for (Attribute hiding : {Attribute::Removed, Attribute::Hidden2, Attribute::Hidden8, Attribute::Hidden32}) {
      if (record.Attributes.Has(hiding)) return false;
    }
    entry.Size = record.Size;
    entry.Date = FromDosStamp(record.FileDate);
    entry.LongDesc = PCharJoinLines(texts_.ReadText(record.TextOffset, kDescriptionLimit), {'\n'});
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    std::vector<Header> records = Entries().Records<Header>();
    const std::size_t renewed = change.NewEntry ? Store(change, records, update) : records.size();
    const StoredNames names = NamesToDrop(change, NameForm::AsItIs);
    for (std::size_t i = 0; i < records.size(); ++i) {
      if (i == renewed || records[i].Attributes.Has(Attribute::Removed) || names.IsKept(records[i].Name)) continue;
      records[i].Attributes.Set(Attribute::Removed);
      update.WriteRecord(Entries(), i, records[i]);
    }
  }

  // A file that is listed already keeps its record, and with it all that the BBS has noted there. Gives the position.
  std::size_t Store(const ListChange& change, const std::vector<Header>& records, BbsUpdate& update) {
    const filerecord& entry = *change.NewEntry;
    const StoredNames own({entry.Name}, NameForm::AsItIs, Context().AreaDir);
    const auto listed = std::find_if(records.begin(), records.end(), [&](const Header& record) {
      return !record.Attributes.Has(Attribute::Removed) && own.Has(record.Name);
    });
    Header record = listed != records.end() ? *listed : Header{.Uploader = ShortString<35>(UploaderName(change))};
    record.Name = entry.Name;
    record.Size = Saturated<std::int32_t>(entry.Size);
    record.Crc = entry.Crc;
    record.UploadDate = ToDosStamp(Now());
    record.FileDate = record.SecondDate = ToDosStamp(entry.Date);
    record.TextOffset = update.Append(texts_, PCharReplacePattern(entry.LongDesc, "\r", "\r\n", kLongTextLimit) + '\0');

    const IndexEntry indexed{.Name = record.Name, .UploadDate = record.UploadDate, .TextOffset = record.TextOffset};
    const std::size_t position = listed - records.begin();
    // The index need not have as many records as the headers, when another program or a crash has left it so. A new
    // record goes to its end, so that none of the BBS's is overwritten and no empty one is made.
    if (listed == records.end()) {
      (void)update.Append(index_, BytesOf(indexed));
    } else {
      update.WriteRecord(index_, position, indexed);
    }
    update.WriteRecord(Entries(), position, record);
    return position;
  }

  BbsFile& index_ = Uses(BaseFile(Context(), "IDX"), sizeof(IndexEntry));
  BbsFile& texts_ = Uses(BaseFile(Context(), "TXT"));
};

}  // namespace

std::unique_ptr<FileBase> MakeRemoteAccessBase(const ListContext& context) {
  return std::make_unique<RemoteAccessBase>(context);
}

}  // namespace gorvan
