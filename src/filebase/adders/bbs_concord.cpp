// Concord: the size of its area records depends on its version, and its main configuration counts the areas.
#include <cstddef>

#include "filebase/adders/record_adder.h"
#include "filebase/text/text_list.h"
#include "shared/crc32.h"
#include "shared/files/file_operations.h"
#include "shared/text/concat.h"
#include "shared/text/numbers.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

enum class AreaFlag : std::uint32_t { NoFileBase = 0x200 };

struct ConcordArea {
  Bytes<4> Reserved0{};
  OptionBits<AreaFlag> Flags;
  ShortString<60> Name;
  Bytes<91> Reserved69{};
  ShortString<67> Directory;
  ShortString<8> BaseName;
  Bytes<74> Reserved237{};
  ShortString<79> ListFile;
};
static_assert(sizeof(ConcordArea) == 391);

struct ConfigStart {
  Bytes<34> Reserved0{};
  Le<std::int32_t> FileAreaCount;
};

class TAutoAdder_Concord final : public RecordAdder<ConcordArea> {
 public:
  TAutoAdder_Concord(Config& config, Log& log)
      : RecordAdder(config, log, "FAREAS.DAT", config.FileAreas().Header().BbsRecordSize) {}

 private:
  std::string BaseName() const { return HexLong(Crc32().Add(UpperStr(Area().Tag)).Register()); }

  std::string FileListName() const override {
    return Template().Flags.Has(AreaFlag::NoFileBase) ? "" : JoinPath(Header().BbsFileBaseDir, BaseName());
  }

  bool Fill(ConcordArea& record) override {
    record.Name = Area().Tag.View();
    record.BaseName = BaseName();
    return PutPath(record.Directory, Directory()) && PutPath(record.ListFile, Concat(Directory(), kFilesBbs)) &&
           FitsStoredSize(record);
  }

  // A record may end before the list file, but not within what is written.
  bool FitsStoredSize(const ConcordArea& record) const {
    const std::size_t size = Header().BbsRecordSize;
    constexpr std::size_t kListFile = offsetof(ConcordArea, ListFile);
    return size >= offsetof(ConcordArea, Reserved237) &&
           (size <= kListFile || size > kListFile + record.ListFile.size());
  }

  void AfterWrite() override {
    BbsFile file(ConfigFile("CONFIG.DAT"));
    auto start = NameExists(file.Location()) ? file.Record<ConfigStart>(0) : std::nullopt;
    if (!start) return;
    ++start->FileAreaCount;
    BbsUpdate update;
    update.WriteRecord(file, 0, *start);
    update.Commit();
  }
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeConcordAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_Concord>(config, log);
}

}  // namespace gorvan
