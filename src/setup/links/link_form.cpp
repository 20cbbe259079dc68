#include "setup/links/link_form.h"

#include "shared/text/concat.h"
#include "ui/message_box.h"

namespace gorvan {
namespace {

constexpr std::string_view kStatusChoices[] = {"Setup", "None", "Hold", "Crash"};

}  // namespace

LinkFlagRows::LinkFlagRows(SettingsForm& form, LinkKind kind, LinkFlags flags) {
  const bool none = flags.Has(LinkFlag::StatusNone);
  const bool hold = flags.Has(LinkFlag::StatusHold);
  const bool crash = flags.Has(LinkFlag::StatusCrash);
  if (none && !hold && !crash) status_ = Status::None;
  if (hold && !none && !crash) status_ = Status::Hold;
  if (crash && !none && !hold) status_ = Status::Crash;

  std::string_view help = "Netmail message status for this system for this area";
  if (kind != LinkKind::StatusOnly) {
    AddSwitches(form, kind, flags);
    help = "Status of file attach message (Setup=status in Node manager)";
  }
  form.AddChoice({"Msg status", help}, status_, kStatusChoices);
}

void LinkFlagRows::AddSwitches(SettingsForm& form, LinkKind kind, LinkFlags flags) {
  const auto add = [&](LinkFlag flag, const SettingLabel& label) {
    switches_.Set(flag, flags.Has(flag));
    form.AddSwitch(label, switches_, flag);
  };
  if (kind == LinkKind::FileEcho) {
    add(LinkFlag::SendFiles, {"Send files", "Send files to this system"});
    add(LinkFlag::Pause, {"Pause", "Temporarily stop sending files to this system", kLastSubItem});
    add(LinkFlag::ReceiveFiles, {"Receive files", "Receive files from this system"});
    add(LinkFlag::PreRelease, {"PreRelease", "Send pre-release copies to this system"});
  } else {
    add(LinkFlag::SendFiles, {"Send mail", "Send mail to this system"});
    add(LinkFlag::Pause, {"Pause", "Temporarily stop sending mail to this system", kLastSubItem});
    add(LinkFlag::ReceiveFiles, {"Receive mail", "Receive mail from this system"});
  }
  add(LinkFlag::Mandatory, {"Mandatory", "Do not allow this area to be disconnected by the node"});
}

LinkFlags LinkFlagRows::Flags() const {
  LinkFlags flags = switches_;
  flags.Set(LinkFlag::StatusNone, status_ == Status::None);
  flags.Set(LinkFlag::StatusHold, status_ == Status::Hold);
  flags.Set(LinkFlag::StatusCrash, status_ == Status::Crash);
  return flags;
}

void WarnTooManySystems(DialogKit& kit, int maxSystems) {
  WarningBox(kit, Concat("It is not possible to enter more than ", maxSystems, " systems"));
}

}  // namespace gorvan
