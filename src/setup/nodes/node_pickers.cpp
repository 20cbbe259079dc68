#include "setup/nodes/node_pickers.h"

#include "setup/nodes/node_settings.h"
#include "setup/pickers/select_groups.h"
#include "setup/pickers/setup_pickers.h"

namespace gorvan::nodes {

void PickGroups(SetupSession& session, GroupArray& groups) {
  if (!SelectGroups(session, groups, kHelpTopic)) ShowNoGroupsMessage(session.Kit);
}

SettingsForm::Setting& AddGroups(SettingsForm& form, SetupSession& session, const SettingLabel& label, int width,
                                 GroupArray& groups) {
  return form.AddPicked(
      label, width, [&groups] { return ByteSetToStr(groups); }, [&session, &groups] { PickGroups(session, groups); });
}

std::int8_t PickUseAka(SetupSession& session, std::int8_t current) {
  return static_cast<std::int8_t>(PickAkaAddress(session, current, ExtraAkaRow::Setup, kHelpTopic));
}

std::uint8_t PickCompression(SetupSession& session, std::uint8_t current) {
  return PickArchiver(session, current, ArchiverRows::Archivers, kHelpTopic);
}

std::string CompressionName(const GORVANcfg& setup, std::uint8_t compression) {
  const ArcRecord* archiver = setup.Archiver(compression == 0 ? NodeMGRrec::kDefaultCompression : compression);
  return archiver != nullptr ? archiver->Extension.Str() : "";
}

}  // namespace gorvan::nodes
