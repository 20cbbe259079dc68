#include "setup/nodes/node_defaults.h"

#include "config/node_table.h"
#include "setup/nodes/node_pickers.h"
#include "setup/nodes/node_settings.h"

namespace gorvan::nodes {

NodeMGRrec BuildDefaultNode(const GORVANcfg& setup, std::string_view preset) {
  NodeMGRrec node = DefaultNodeRecord(setup, {});
  // Only a node that the operator enters gets these two rights by default.
  node.ForwardRequests = setup.NodeDefaults.ForwardRequests;
  node.AllowAutoAdd = setup.NodeDefaults.AllowAutoAdd;
  node.Compression = node.ArchiverNumber();

  while (!preset.empty()) {
    const std::string_view key = SplitFirstWord(preset, ';');
    const std::string_view value = SplitFirstWord(preset, ';');
    if (EqualsNoCase(key, "AKA")) node.Address = ParseAddress(value, setup.MainAddress());
  }
  return node;
}

void EditNodeDefaults(SetupSession& session) {
  NodeDefaultsRec& defaults = session.Setup().NodeDefaults;
  SettingsForm form(session.Kit, {19, 5, 61, 19}, "Edit defaults", 24);
  form.FKeysOn = false;
  AddGroups(form, session, {"Authorized groups", "Groups this system is authorized to receive"}, 17,
            defaults.AuthorizedGroups);
  form.AddChoice(kFileAttachStatus, defaults.FileAttachStatus, kStatusChoices);
  form.AddChoice(kMailStatus, defaults.MailStatus, kStatusChoices);
  form.AddChoice(kTicMode, defaults.TicMode, kTicModeChoices);
  form.AddChoice(kCommonPackMode, defaults.PackMode, kPackModeChoices);
  form.AddSwitch(kIncludeTemplate, defaults.IncludeTemplate);
  form.AddSwitch({"Send notify list", "If this node should receive a notify list (GORVAN Notify)"},
                 defaults.SendNotify);
  form.AddSwitch({"Forward requests", "If requests for new areas from this system should be forwarded an uplink"},
                 defaults.ForwardRequests);
  form.AddSwitch(kAllowAutoAdd, defaults.AllowAutoAdd);
  form.AddSwitch(kRemoteMaintenance, defaults.RemoteMaintenance);
  form.AddPicked(
      kCommonCompression, 3, [&] { return CompressionName(session.Setup(), defaults.Compression); },
      [&] { defaults.Compression = PickCompression(session, defaults.Compression); });
  form.Edit();
}

}  // namespace gorvan::nodes
