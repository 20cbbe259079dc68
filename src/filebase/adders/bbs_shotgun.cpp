// ShotGun: an area is recorded in the file of all areas, and again in that of its group.
#include <limits>

#include "filebase/adders/record_adder.h"
#include "filebase/bases/shotgun_area.h"

namespace gorvan {
namespace {

class TAutoAdder_ShotGun final : public RecordAdder<ShotGunArea> {
 public:
  TAutoAdder_ShotGun(Config& config, Log& log) : RecordAdder(config, log, ShotGunAreaFile(ShotGunArea::kNoGroup)) {}

 private:
  std::int64_t NumberOf(const ShotGunArea& record, std::int64_t) const override { return record.Number; }

  std::string FileListName() const override { return Directory() + FileNameFromTag(12); }
  std::uint16_t AreaNumber() const override { return Template().Number; }
  std::int32_t RecordIndex() const override { return Position(); }
  // An area that did not get into its group's file must not be counted in another's record there.
  std::uint16_t NumberInFileBase() const override {
    return groupPosition_ ? Template().Group.Value() : ShotGunArea::kNoGroup;
  }
  std::int32_t ExtraRecordIndex() const override { return groupPosition_.value_or(Position()); }

  bool Fill(ShotGunArea& record) override {
    if (HighestNumber() == std::numeric_limits<std::uint16_t>::max()) return false;
    record.Number = HighestNumber() + 1;
    record.Name = Area().Description.View();
    record.Tag = Area().Tag.View();
    record.FileCount = 0;
    record.ByteCount = 0;
    return PutPath(record.Directory, Directory()) && PutPath(record.ListFile, FileListName());
  }

  void AfterWrite() override {
    groupPosition_.reset();
    const ShotGunArea record = Template();
    if (record.Group == ShotGunArea::kNoGroup) return;
    BbsFile group(ConfigFile(ShotGunAreaFile(record.Group)), sizeof record);
    group.OpenForWriting(IfMissing::Create);
    BbsUpdate update;
    const std::int64_t position = update.Append(group, BytesOf(record));
    update.Commit();
    groupPosition_ = position;
  }

  std::optional<std::int64_t> groupPosition_;
};

}  // namespace

std::unique_ptr<TBBSAutoAdder> MakeShotGunAdder(Config& config, Log& log) {
  return std::make_unique<TAutoAdder_ShotGun>(config, log);
}

}  // namespace gorvan
