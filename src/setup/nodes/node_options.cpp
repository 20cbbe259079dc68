#include "setup/nodes/node_options.h"

#include "setup/nodes/node_pickers.h"
#include "setup/nodes/node_settings.h"
#include "shared/text/numbers.h"
#include "ui/editors/field_editors.h"

namespace gorvan::nodes {
namespace {

constexpr int kInternetOptionsTopic = 46;
constexpr int kLongestInternetAddress = 50;
constexpr int kLastBillDay = 28;
constexpr int kAmountWidth = 12;

constexpr std::string_view kSendChoices[] = {"Nothing", "Mail", "Files", "Mail and files", "Everything on hold"};
constexpr std::string_view kGatewayChoices[] = {"No", "Local mail only", "Re-routed mail only",
                                                "Local and re-routed mail"};
constexpr std::string_view kBillingChoices[] = {"No", "Yes", "Membership"};
constexpr std::string_view kBillPeriodChoices[] = {"Monthly", "Weekly", "Direct", "Yearly"};

SettingsForm::Setting InternetAddressSetting(DialogKit& kit, NodeMGRrec& node) {
  return {[&node] { return node.InternetAddress.Str(); }, kLongestInternetAddress,
          [&kit, &node](int column, int row) {
            StrOBJ field(kit, node.InternetAddress, column, row, kLongestInternetAddress);
            field.Edit();
            if (node.InternetAddress != field.GetValue()) node.InternetAddress = field.GetValue();
          }};
}

SettingsForm::Setting AmountSetting(DialogKit& kit, Le<double>& amount) {
  return {[&amount] { return RealStr(amount); }, kAmountWidth,
          [&kit, &amount](int column, int row) {
            RelOBJ field(kit, amount, column, row, -kLargestAmount, kLargestAmount);
            field.Edit();
            amount = field.GetValue();
          }};
}

SettingsForm::Setting BillDaySetting(DialogKit& kit, std::uint8_t& day) {
  return {[&day] { return IntStr(day); }, 3,
          [&kit, &day](int column, int row) {
            ItOBJ field(kit, day, column, row, 0, kLastBillDay);
            field.Edit();
            day = static_cast<std::uint8_t>(field.GetValue());
          }};
}

}  // namespace

void EditInternetOptions(SetupSession& session, NodeMGRrec& node) {
  SettingsForm form(session.Kit, {5, 8, 76, 17}, "Internet options", 20);
  form.SetHelpTopic(kInternetOptionsTopic);
  const auto sendsAll = [&] { return node.InternetSend == InternetSendType::EverythingOnHold; };

  form.Add({"Internet address", "Internet address for this system"}, InternetAddressSetting(session.Kit, node));
  form.AddChoice({"Send", "What to send files via internet"}, node.InternetSend, kSendChoices);
  form.AddSwitch({"Crash mail", "Re-route crash mail", kSubItem}, node.RerouteMail, RerouteOption::CrashMail).Applies =
      sendsAll;
  form.AddSwitch({"Hold mail", "Re-route hold mail", kLastSubItem}, node.RerouteMail, RerouteOption::HoldMail).Applies =
      sendsAll;
  form.AddChoice({"Act as Gateway", "Act as a gateway for local or re-routed mail sent via internet"}, node.Gateway,
                 kGatewayChoices);
  form.AddSwitch({"Encode FREQs", "Encode file requested files"}, node.EncodeFreqs);
  form.Edit();
}

std::string_view ShowInternetOptions(const NodeMGRrec& node) {
  if (node.InternetAddress.empty() || node.InternetSend == InternetSendType::Nothing) return {};
  return ChoiceText(kSendChoices, static_cast<std::uint8_t>(node.InternetSend));
}

void EditAdvancedOptions(SetupSession& session, NodeMGRrec& node) {
  SettingsForm form(session.Kit, {25, 6, 54, 18}, "Advanced options", 24);
  form.SetHelpTopic(kAdvancedOptionsTopic);
  form.AddSwitch(kInactive, node.Inactive);
  form.AddSwitch(kCopyOtherFiles, node.CopyOtherFiles).Applies = [&] { return !node.HoldingDir.empty(); };
  form.AddSwitch(kIncludeTemplate, node.IncludeTemplate);
  form.AddSwitch({"Send notify list", "Include this system when sending notify lists"}, node.SendNotify);
  form.AddSwitch(kNotifyNewEchoes, node.NotifyNewEchoes);
  form.AddSwitch(kForwardRequests, node.ForwardRequests);
  form.AddSwitch(kAllowAutoAdd, node.AllowAutoAdd);
  form.AddSwitch(kRemoteMaintenance, node.RemoteMaintenance);
  form.AddSwitch(kTicWithFreq, node.TicWithFreq);
  form.Edit();
}

void EditCostSharing(SetupSession& session, NodeMGRrec& node) {
  DialogKit& kit = session.Kit;
  SettingsForm form(kit, {13, 6, 67, 18}, "Cost sharing options", 17);
  form.SetHelpTopic(kCostSharingTopic);
  const auto isBilled = [&] { return node.Billing != BillingType::No; };
  const auto addBilled = [&](const SettingLabel& label, SettingsForm::Setting setting) {
    form.Add(label, std::move(setting)).Applies = isBilled;
  };

  form.AddChoice({"Billing", "Should this system participate in cost sharing ?"}, node.Billing, kBillingChoices);
  AddGroups(form, session, {"Bill groups", "Groups that should be billed"}, 36, node.BillGroups).Applies = isBilled;
  addBilled({"Credit", "Credit in 100 cent units (ie. HFL/DM/USD etc.)"}, AmountSetting(kit, node.Credit));
  addBilled({"Warn level", "Credit low warning level in 100 cent units (ie. Guilders/Mark/USD etc.)"},
            AmountSetting(kit, node.WarnLevel));
  addBilled({"Stop level", "Level to stop sending files in 100 cent units (ie. Guilders/Mark/USD etc.)"},
            AmountSetting(kit, node.StopLevel));
  addBilled({"Send on", "Day of week/month or month of year to send bill, (1 = Sun/1st of month/Jan)"},
            BillDaySetting(kit, node.BillDay));
  form.AddChoice({"Send bill", "When to send bill"}, node.BillPeriod, kBillPeriodChoices).Applies = isBilled;
  addBilled({"Add %", "Percentage to add to total bill (example: 17.5 % VAT)"}, AmountSetting(kit, node.AddPercent));
  form.Add({"Membership fee", "Fee for membership style billing"}, AmountSetting(kit, node.MembershipFee)).Applies =
      [&] { return node.Billing == BillingType::Membership; };
  form.Edit();
}

}  // namespace gorvan::nodes
