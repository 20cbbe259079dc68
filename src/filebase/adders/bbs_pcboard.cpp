// PCBoard: each conference names a list of its file directories and a list of its download paths. The echo's template
// number is that of the conference, from 0.
#include "filebase/adders/adder_base.h"
#include "filebase/text/lines.h"
#include "shared/text/strings.h"

namespace gorvan {
namespace {

// The conference file starts with the length of its records.
using RecordLength = Le<std::uint16_t>;

struct Conference {
  Bytes<488> Settings{};
  Chars<32> DirectoryList{};
  Bytes<1> Reserved520{};
  Chars<32> PathList{};
};
static_assert(sizeof(Conference) == 553);

struct DirectoryEntry {
  Chars<30> ListFile{};
  Chars<30> Directory{};
  Chars<30> Description{};
  Chars<5> Reserved90 = {' ', ' ', ' ', ' ', ' '};
  Boolean Sorted;
};
static_assert(sizeof(DirectoryEntry) == 96);

class TAutoAdder_PCBoard final : public TBBSAutoAdderBase {
 public:
  TAutoAdder_PCBoard(Config& config, Log& log) : TBBSAutoAdderBase(config, log, "CNAMES.@@@", 1) {}

 private:
  void OpenFiles() override { AreaFile().OpenForReading(); }
  std::string FileListName() const override { return Directory() + "DIR"; }

  bool PathExists() override {
    const std::int64_t length = AreaFile().Record<RecordLength>(0).value_or(0);
    const std::string stored = AreaFile().Read(sizeof(RecordLength) + Area().TemplateBbsArea * length, length);
    if (length == 0 || std::ssize(stored) < length) AreaFile().FailAsDamaged();
    conference_ = RecordFrom<Conference>(stored);
    return false;
  }

  bool WriteArea(BbsUpdate& update) override {
    constexpr int kNewFilesLast = -1;
    const std::string listName = CutAtNulTrim(conference_.DirectoryList);
    DirectoryEntry entry{.Sorted = Area().KeepCount != kNewFilesLast};
    if (listName.empty() || FileListName().size() > entry.ListFile.size()) return false;
    StrToFixedField(FileListName(), entry.ListFile, ' ');
    StrToFixedField(Directory(), entry.Directory, ' ');
    StrToFixedField(Area().Description, entry.Description, ' ');
    update.Append(directories_.emplace(HostFile(listName), sizeof entry), BytesOf(entry));
    return true;
  }

  void AfterWrite() override {
    const std::string listName = CutAtNulTrim(conference_.PathList);
    if (listName.empty()) return;
    BbsFile paths(HostFile(listName));
    paths.OpenForWriting(IfMissing::Create);
    BbsUpdate update;
    update.Replace(paths, WithLinesInserted(paths.ReadAll(), std::string::npos, {Directory()}), ".TMP",
                   Durability::Synced);
    update.Commit();
  }

  Conference conference_;
  std::optional<BbsFile> directories_;
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakePCBoardAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_PCBoard>(config, log);
}

}  // namespace gorvan
