// TriBBS: every user has a byte for each file area, so a new area widens the file that holds them.
#include "filebase/adders/record_adder.h"
#include "shared/text/concat.h"

namespace gorvan {
namespace {

struct TriBbsArea {
  NulString<41> Name;
  NulString<81> Directory;
  Bytes<81> Reserved122{};
  NulString<81> ListFile;
  Bytes<3812> Settings{};
};
static_assert(sizeof(TriBbsArea) == 4096);

// A short last block is nobody's, and stays as it is.
std::string WithZeroAfterEachBlock(std::string_view users, std::size_t blockSize) {
  std::string widened;
  for (; users.size() >= blockSize; users.remove_prefix(blockSize)) widened.append(users.substr(0, blockSize)) += '\0';
  return widened += users;
}

class TAutoAdder_TriBBS final : public RecordAdder<TriBbsArea> {
 public:
  TAutoAdder_TriBBS(Config& config, Log& log) : RecordAdder(config, log, "FAREA.DAT") {}

 private:
  std::string FileListName() const override { return Directory() + "FILES.LST"; }

  bool Fill(TriBbsArea& record) override {
    record.Name = Area().Description.View();
    return PutPath(record.Directory, Directory()) && PutPath(record.ListFile, FileListName());
  }

  void AfterWrite() override {
    // Without earlier areas there is no telling how many users there are.
    const std::int64_t earlierAreas = Position();
    if (earlierAreas == 0) return;
    try {
      BbsFile users(ConfigFile("USERS.SPF"));
      BbsUpdate update;
      update.Replace(users, WithZeroAfterEachBlock(users.ReadAll(), earlierAreas), ".GV", Durability::Synced);
      update.Commit();
    } catch (const BbsFileError& error) {
      Logger().WriteLog(
          4, LogSet::Main, '?',
          Concat("Warn Unable to rename ", ConfiguredName("USERS.SPF file. IO error "), error.Result().CodeText()));
      Logger().WriteLog(4, LogSet::Main, '!', "Warn USERS.SPF file not updated.");
    }
  }
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeTriBbsAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_TriBBS>(config, log);
}

}  // namespace gorvan
