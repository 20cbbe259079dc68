// Concord: a header file whose removed entries are marked in place, and a file of descriptions.
#include "filebase/bases/file_base.h"
#include "shared/identity.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

enum class Flag : std::uint16_t { Removed = 1 };

// The name takes 11 bytes, eight for the name and three for the extension without a dot, so Size
// starts at byte 11 and Reserved19 at byte 19.
struct Header {
  Chars<11> Name{};
  Le<std::uint32_t> Size;
  Le<std::uint32_t> UploadDate;
  Bytes<2> Reserved19{};
  OptionBits<Flag> Flags;
  Le<std::uint32_t> TextOffset;
  Le<std::uint16_t> TextLength;
  std::uint8_t UploaderLength = 0;  // of the name that follows the description; both lengths count the NUL
};
static_assert(sizeof(Header) == 30);

constexpr std::size_t kLongestText = 1023;

class ConcordBase final : public RecordBase<Header> {
 public:
  explicit ConcordBase(const ListContext& context)
      : RecordBase(context, Concat(context.Area.ListPath, ".HDR"), NameForm::PaddedDotless) {}

 private:
  bool Describe(const Header& record, filerecord& entry) override {
    if (record.Flags.Has(Flag::Removed)) return false;
    entry.LongDesc = texts_.ReadText(record.TextOffset, kLongestText + 1);
    return true;
  }

  void Update(const ListChange& change, BbsUpdate& update) override {
    // Counted before the new header is appended, so that MarkDropped stays off it even when it has
    // the name of the entry it replaces.
    const std::int64_t oldEntries = Entries().Count();
    if (const auto& entry = change.NewEntry) {
      // A description of 2000 characters is cut to 1023, and TextLength becomes 1024 with the NUL.
      // The uploader goes out in the same append, so it begins at TextOffset + TextLength.
      const std::string text = entry->LongDesc.substr(0, kLongestText) + '\0';
      const std::string uploader = Concat(ProgramName, '\0');
      // The text has to be appended first, because the header stores the offset that Append
      // returns.
      Header record{.Size = Saturated<std::int32_t>(entry->Size),
                    .UploadDate = ToDosStamp(Now()),
                    .TextOffset = update.Append(texts_, text + uploader),
                    .TextLength = text.size(),
                    .UploaderLength = static_cast<std::uint8_t>(uploader.size())};
      StrToFixedField(StoredName(*entry), record.Name);
      update.Append(Entries(), BytesOf(record));
    }
    MarkDropped(change, update, oldEntries, [](Header& record) {
      // A record whose name begins with a space is left as it is.
      if (record.Name.front() != ' ') record.Flags.Set(Flag::Removed);
    });
  }

  BbsFile& texts_ = Uses(AreaFile(".TXT"));
};

}  // namespace

std::unique_ptr<FileBase> MakeConcordBase(const ListContext& context) { return std::make_unique<ConcordBase>(context); }

}  // namespace gorvan
