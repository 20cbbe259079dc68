#include "robots/areamgr/areas.h"

#include "config/config.h"

namespace gorvan::areamgr {
namespace {

struct FileEchoKind {
  static constexpr auto kWalk = &Config::WalkFileAreas;
  static constexpr auto kFind = &Config::FindFileArea;
  static constexpr auto kSave = &Config::SaveCurrentFileArea;
  static constexpr auto kDelete = &Config::DeleteCurrentFileArea;
  static constexpr auto kPassThru = EchoOption::PassThru;

  static LinkFlags NewLinkFlags(const FileMGRrec& echo) { return echo.Raid.NewLinkFlags(); }
};

struct MsgAreaKind {
  static constexpr auto kWalk = &Config::WalkMsgAreas;
  static constexpr auto kFind = &Config::FindMsgArea;
  static constexpr auto kSave = &Config::SaveCurrentMsgArea;
  static constexpr auto kDelete = &Config::DeleteCurrentMsgArea;
  static constexpr auto kPassThru = MsgAreaOption::PassThru;

  static LinkFlags NewLinkFlags(const EchoMGRrec&) { return {LinkFlag::SendFiles, LinkFlag::ReceiveFiles}; }
};

template <typename Kind>
class ConfiguredAreas final : public Areas {
 public:
  explicit ConfiguredAreas(Config& config) : config_(config) {}

  std::vector<std::string> Tags(std::optional<std::uint8_t> group) override {
    const auto walk = (config_.*Kind::kWalk)(group);
    std::vector<std::string> tags;
    tags.reserve(walk.Entries.size());
    for (const auto& entry : walk.Entries) tags.push_back(entry.Tag.Str());
    return tags;
  }

  std::optional<Area> Find(std::string_view tag) override {
    const auto record = Record(tag);
    if (!record) return std::nullopt;
    return Area{.Tag = record->Tag.Str(),
                .Description = record->Description.Str(),
                .Group = record->Group,
                .PassThru = record->Has(Kind::kPassThru),
                .NewLinkFlags = Kind::NewLinkFlags(*record),
                .Links = record->Links};
  }

  IoResult SaveLinks(const Area& area) override {
    auto record = Record(area.Tag);
    if (!record) return IoResult(IoResult::kReadError);
    record->Links = area.Links;
    return (config_.*Kind::kSave)(*record);
  }

  IoResult Delete(const Area& area) override {
    const auto record = Record(area.Tag);
    if (!record) return IoResult(IoResult::kReadError);
    return (config_.*Kind::kDelete)(*record);
  }

 private:
  auto Record(std::string_view tag) { return (config_.*Kind::kFind)(tag); }

  Config& config_;
};

}  // namespace

std::unique_ptr<Areas> AreasOf(RobotKind kind, Config& config) {
  if (kind == RobotKind::FileEchoes) return std::make_unique<ConfiguredAreas<FileEchoKind>>(config);
  return std::make_unique<ConfiguredAreas<MsgAreaKind>>(config);
}

bool NodeMayConnect(const GORVANcfg& setup, const NodeMGRrec& node, std::uint8_t group) {
  return node.AuthorizedGroups.Has(group) || setup.CommonGroups.Has(group);
}

}  // namespace gorvan::areamgr
