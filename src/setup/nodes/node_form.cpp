#include "setup/nodes/node_form.h"

#include <cstddef>
#include <functional>

#include "setup/nodes/node_options.h"
#include "setup/nodes/node_pickers.h"
#include "setup/nodes/node_settings.h"
#include "shared/text/concat.h"
#include "ui/editors/field_editors.h"
#include "ui/message_box.h"

namespace gorvan::nodes {
namespace {

constexpr int kSystemItem = 1;
constexpr int kSysOpItem = 2;
constexpr int kRouteViaItem = 4;
constexpr int kCostSharingItem = 18;

constexpr int kCaptionColumn = 2;
constexpr int kValueColumn = 24;
constexpr int kValueWidth = 35;
constexpr int kInternetItemTopic = 48;
constexpr char kHiddenCharacter = '\xFE';  // ■

enum class PasswordCase { Upper, AsTyped };

std::string UseAkaText(const GORVANcfg& setup, int aka) {
  if (aka < 0) return "Setup/Aka matching";
  return aka < std::ssize(setup.Addresses) ? AddressToStr(setup.Addresses[aka]) : "";
}

// Adds the rows of the form from the top down. What it hands to the manager refers to the session, never to itself.
class NodeFormBuilder {
 public:
  NodeFormBuilder(ManagerOBJ& manager, SetupSession& session) : manager_(manager), session_(session) {}

  void AddIdentity() {
    AddStored({"System", "System address"}, SortType::Aka, offsetof(NodeMGRrec, Address), sizeof(netaddress));
    AddStored({"Sysop", "System Operator"}, SortType::Str, offsetof(NodeMGRrec, SysOp),
              decltype(NodeMGRrec::SysOp)::kCapacity);
    AddStored({"Holding directory", "Directory to place files for this system (will not make file attach msgs!)"},
              SortType::Path, offsetof(NodeMGRrec, HoldingDir), decltype(NodeMGRrec::HoldingDir)::kCapacity);
    manager_.Field(manager_.FieldCount()).Width = kValueWidth;
    AddStored({"Route via", "System to which all files for this node should be routed"}, SortType::Aka,
              offsetof(NodeMGRrec, RouteVia), sizeof(netaddress));
  }

  void AddAccess() {
    AddWindow(
        {"Authorized groups", "Groups of fileechos available to this node"}, kValueWidth,
        [](const NodeMGRrec& node) { return ByteSetToStr(node.AuthorizedGroups); },
        [](SetupSession& session, NodeMGRrec& node) { PickGroups(session, node.AuthorizedGroups); });
    AddPassword({"Fileecho password", "Password used for fileecho security"}, &NodeMGRrec::EchoPassword,
                PasswordCase::Upper);
    AddPassword({"AreaMgr password", "Password used for AreaMgr security"}, &NodeMGRrec::MgrPassword,
                PasswordCase::Upper);
    AddPassword({"PKT password", "Password used in .PKT files"}, &NodeMGRrec::PktPassword, PasswordCase::AsTyped);
    AddWindow(
        {"Use aka", "Aka to use for this system"}, AOBJ::kWidth,
        [&setup = session_.Setup()](const NodeMGRrec& node) { return UseAkaText(setup, node.UseAka); },
        [](SetupSession& session, NodeMGRrec& node) { node.UseAka = PickUseAka(session, node.UseAka); });
  }

  void AddSending() {
    AddChoice(kFileAttachStatus, &NodeMGRrec::FileAttachStatus, kStatusChoices, 12);
    AddChoice(kMailStatus, &NodeMGRrec::MailStatus, kStatusChoices, 12);
    AddChoice(kTicMode, &NodeMGRrec::TicMode, kTicModeChoices, 17);
    AddChoice(kPackMode, &NodeMGRrec::PackMode, kPackModeChoices, 17);
    AddWindow(
        {"Compression type", "Compression type, for TIC pack options"}, 3,
        [&setup = session_.Setup()](const NodeMGRrec& node) { return CompressionName(setup, node.Compression); },
        [](SetupSession& session, NodeMGRrec& node) { node.Compression = PickCompression(session, node.Compression); });
    AddStored({"Compress ArcMail", "Should ArcMail be compressed or sent as .PKT files", kLastSubItem}, SortType::Bol,
              offsetof(NodeMGRrec, CompressArcMail), sizeof(Boolean));
  }

  void AddOptionForms() {
    ++row_;
    const auto nothing = [](const NodeMGRrec&) { return std::string(); };
    AddWindow(
        {"Internet options", "Internet options for this system"}, kValueWidth,
        [](const NodeMGRrec& node) { return std::string(ShowInternetOptions(node)); }, EditInternetOptions);
    manager_.Items.back().HelpTopic = kInternetItemTopic;
    AddWindow({"Advanced options", "Edit Advanced options"}, 0, nothing, EditAdvancedOptions);
    manager_.Items.back().HelpTopic = kAdvancedOptionsTopic;
    AddWindow({"Cost sharing options", "Edit cost sharing options"}, 0, nothing, EditCostSharing);
    manager_.Items.back().HelpTopic = kCostSharingTopic;
  }

 private:
  using NodeText = std::function<std::string(const NodeMGRrec& node)>;
  using NodeEdit = std::function<void(NodeMGRrec& node, FieldPlace place)>;

  void AddCaption(const SettingLabel& label) {
    manager_.AddItem(kCaptionColumn, ++row_, label.Caption, label.HelpLine);
    manager_.Items.back().Prefix = label.Prefix;
  }

  void AddStored(const SettingLabel& label, SortType kind, std::size_t offset, std::int64_t size) {
    AddCaption(label);
    manager_.AddField(kind, kValueColumn, row_, offset, size);
  }

  void AddCustom(const SettingLabel& label, int width, NodeText text, NodeEdit edit, bool opensWindow) {
    const auto show = [&kit = session_.Kit, width, text = std::move(text)](NodeMGRrec& node, FieldPlace place) {
      kit.WriteAt(place.Column, place.Row, place.Attribute, text(node), width);
    };
    AddCaption(label);
    manager_.AddCustomField(kValueColumn, row_, OnRecord<NodeMGRrec>(std::move(edit)), OnRecord<NodeMGRrec>(show),
                            opensWindow);
  }

  void AddWindow(const SettingLabel& label, int width, NodeText text, void (*run)(SetupSession&, NodeMGRrec&)) {
    const auto edit = [&session = session_, run](NodeMGRrec& node, FieldPlace) { run(session, node); };
    AddCustom(label, width, std::move(text), edit, true);
  }

  template <std::size_t N>
  void AddPassword(const SettingLabel& label, ShortString<N> NodeMGRrec::*password, PasswordCase letters) {
    const auto text = [password](const NodeMGRrec& node) {
      return std::string((node.*password).size(), kHiddenCharacter);
    };
    const auto edit = [&kit = session_.Kit, password, letters](NodeMGRrec& node, FieldPlace place) {
      StrOBJ field(kit, node.*password, place.Column, place.Row, N,
                   std::string(letters == PasswordCase::Upper ? N : 0, 'U'));
      field.Edit();
      if (node.*password != field.GetValue()) node.*password = field.GetValue();
    };
    AddCustom(label, N, text, edit, false);
  }

  // Other fields may depend on a choice, so the whole form is shown anew.
  template <typename Enum>
  void AddChoice(const SettingLabel& label, Enum NodeMGRrec::*member, Choices choices, int width) {
    const auto text = [member, choices](const NodeMGRrec& node) {
      return std::string(ChoiceText(choices, static_cast<std::uint8_t>(node.*member)));
    };
    const auto edit = [&manager = manager_, member, choices](NodeMGRrec& node, FieldPlace place) {
      const auto value = static_cast<std::uint8_t>(node.*member);
      node.*member = static_cast<Enum>(PickChoice(manager.Kit(), choices, value, place.Column, place.Row));
      manager.RedrawRequest = true;
    };
    AddCustom(label, width, text, edit, false);
  }

  ManagerOBJ& manager_;
  SetupSession& session_;
  int row_ = 1;
};

bool HasBillDay(const NodeMGRrec& node) {
  constexpr int kDaysInWeek = 7;
  if (node.Billing != BillingType::Yes || node.BillPeriod > BillPeriodType::Weekly) return true;
  return node.BillDay != 0 && (node.BillPeriod == BillPeriodType::Monthly || node.BillDay <= kDaysInWeek);
}

}  // namespace

void AddNodeFields(ManagerOBJ& manager, SetupSession& session) {
  NodeFormBuilder form(manager, session);
  form.AddIdentity();
  form.AddAccess();
  form.AddSending();
  form.AddOptionForms();

  manager.AddDisplayHook(0, 0, OnRecord<NodeMGRrec>([&manager](NodeMGRrec& node, FieldPlace) {
                           manager.Field(kRouteViaItem).Disabled = node.TicMode < TicModeType::Advanced;
                         }));
}

int CheckNodeFields(DialogKit& kit, const NodeMGRrec& node) {
  if (node.Address.Zone == 0) {
    ShowMessageBox(kit, "A system address must be specified");
    return kSystemItem;
  }
  if (node.SysOp.empty()) {
    ShowMessageBox(kit, "A sysop name must be specified");
    return kSysOpItem;
  }
  if (!HasBillDay(node)) {
    ShowMessageBox(kit, Concat("You must define the day that bills should/be sent. Accepted values are ",
                               node.BillPeriod == BillPeriodType::Monthly ? "1-28" : "1-7"));
    return kCostSharingItem;
  }
  return 0;
}

}  // namespace gorvan::nodes
