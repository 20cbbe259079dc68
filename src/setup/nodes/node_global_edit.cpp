#include "setup/nodes/node_global_edit.h"

#include <optional>
#include <type_traits>

#include "setup/nodes/node_pickers.h"
#include "setup/nodes/node_settings.h"
#include "shared/text/concat.h"
#include "ui/message_box.h"

namespace gorvan::nodes {

// Nothing when the operator gives no value.
using AskedValue = std::optional<std::uint8_t>;

struct GlobalSetting {
  SettingLabel Label;
  AskedValue (*Ask)(SetupSession& session, const SettingLabel& label);
  // False when that changes nothing.
  bool (*Assign)(NodeMGRrec& node, std::uint8_t value);
  std::string_view Report;
};

namespace {

template <auto Member>
bool Assign(NodeMGRrec& node, std::uint8_t value) {
  const auto wanted = static_cast<std::remove_reference_t<decltype(node.*Member)>>(value);
  if (node.*Member == wanted) return false;
  node.*Member = wanted;
  return true;
}

// Esc is the way out of this window, so the choice that is shown counts.
AskedValue AskChoice(SetupSession& session, const SettingLabel& label, Choices choices, const ScreenRect& corners,
                     int valueColumn) {
  SettingsForm form(session.Kit, corners, label.Caption, valueColumn);
  form.SetHelpTopic(kHelpTopic);
  form.FKeysOn = false;
  std::uint8_t value = 0;
  form.AddChoice(label, value, choices);
  form.Edit();
  return value;
}

AskedValue AskStatus(SetupSession& session, const SettingLabel& label) {
  return AskChoice(session, label, kStatusChoices, {22, 9, 57, 13}, 22);
}

AskedValue AskTicMode(SetupSession& session, const SettingLabel& label) {
  return AskChoice(session, label, kTicModeChoices, {23, 9, 57, 13}, 16);
}

AskedValue AskPackMode(SetupSession& session, const SettingLabel& /*label*/) {
  return AskChoice(session, kPackMode, kPackModeChoices, {25, 9, 55, 13}, 15);
}

AskedValue AskSwitch(SetupSession& session, const SettingLabel& /*label*/) {
  const char answer = MSGboxOBJ(session.Kit).AddLine("Toggle option to").AddButton("Yes").AddButton("No").Run();
  if (answer == kEscAnswer) return std::nullopt;
  return answer == 'Y' ? 1 : 0;
}

AskedValue AskCompression(SetupSession& session, const SettingLabel& /*label*/) {
  const std::uint8_t archiver = PickCompression(session, 1);
  return archiver != 0 ? AskedValue(archiver) : std::nullopt;
}

constexpr GlobalSetting kSettings[] = {
    {kFileAttachStatus, AskStatus, Assign<&NodeMGRrec::FileAttachStatus>, "Changed the File attach status field for"},
    {kMailStatus, AskStatus, Assign<&NodeMGRrec::MailStatus>, "Changed the Other mail status field for"},
    {kTicMode, AskTicMode, Assign<&NodeMGRrec::TicMode>, "Changed the TIC file mode field for"},
    {kCommonPackMode, AskPackMode, Assign<&NodeMGRrec::PackMode>, "Changed the Pack mode field for"},
    {kInactive, AskSwitch, Assign<&NodeMGRrec::Inactive>, "Toggled the Inactive field for"},
    {kCopyOtherFiles, AskSwitch, Assign<&NodeMGRrec::CopyOtherFiles>, "Toggled the Copy other files field for"},
    {kIncludeTemplate, AskSwitch, Assign<&NodeMGRrec::IncludeTemplate>, "Toggled the Include template file field for"},
    {{"Send notify list", "Process this system when sending notify lists"},
     AskSwitch,
     Assign<&NodeMGRrec::SendNotify>,
     "Toggled the Send notify list field for"},
    {kNotifyNewEchoes, AskSwitch, Assign<&NodeMGRrec::NotifyNewEchoes>, "Toggled the Notify new fileechos field for"},
    {kForwardRequests, AskSwitch, Assign<&NodeMGRrec::ForwardRequests>, "Toggled the Forward requests field for"},
    {kAllowAutoAdd, AskSwitch, Assign<&NodeMGRrec::AllowAutoAdd>, "Toggled the AutoAdd requests field for"},
    {kRemoteMaintenance, AskSwitch, Assign<&NodeMGRrec::RemoteMaintenance>, "Toggled the Remote maintenance field for"},
    {kTicWithFreq, AskSwitch, Assign<&NodeMGRrec::TicWithFreq>, "Toggled the Send .TIC with Freq field for"},
    {kCommonCompression, AskCompression, Assign<&NodeMGRrec::Compression>, "Changed the Compression type field for"},
};

}  // namespace

bool GlobalNodeEdit::GlobalEditDialog() {
  WindowBox window(session_.Kit, {29, 4, 52, 21}, "Global edit");
  for (const GlobalSetting& setting : kSettings) {
    window.AddItem(2, window.ItemCount() + 2, setting.Label.Caption, setting.Label.HelpLine);
  }
  window.Open();
  changed_ = 0;

  for (int item = 1; (item = window.Run(item)) != WindowBox::kEscaped; window.DrawActive()) {
    window.DrawInactive();
    setting_ = &kSettings[item - 1];
    if (const AskedValue value = setting_->Ask(session_, setting_->Label)) {
      value_ = *value;
      return true;
    }
  }
  return false;
}

bool GlobalNodeEdit::ApplyGlobalEdit(NodeMGRrec& node) {
  if (!setting_->Assign(node, value_)) return false;
  ++changed_;
  return true;
}

void GlobalNodeEdit::ReportGlobalEdit() {
  session_.Kit.ShowKeyLine("");
  OkBox(session_.Kit, Concat(setting_->Report, ' ', changed_, " records"));
}

}  // namespace gorvan::nodes
