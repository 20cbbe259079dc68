/*
 * Leads the operator through an upgrade: one yes-or-no question, then either a forced pass over
 * all the conversions or a menu that offers them one at a time. Both ways meet in Convert, which
 * runs a single conversion and reports its outcome in a box. The conversion's callback sets
 * anyConverted_, and that flag decides at the end whether the closing steps are shown.
 */
#include "update/update_dialogs.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "shared/files/directory.h"
#include "shared/run_error.h"
#include "shared/text/concat.h"
#include "shared/text/strings.h"
#include "ui/message_box.h"
#include "ui/window_box.h"

namespace gorvan {
namespace {

struct MenuItem {
  std::string_view Caption;
  std::string_view Subject;
  const Conversion& File;
};

// The rows are added to the menu in this order and looked up again by position, so choosing item 3
// runs kMenu[2], the File Manager row.
constexpr MenuItem kMenu[] = {
    {"Convert Magicfile names", "Magic filename", kConvertMagicFile},
    {"Convert Hatch entries", "Hatch", kConvertHatchFile},
    {"Convert File Manager entries", "File Manager", kConvertFileAreas},
    {"Convert Group entries", "Groups", kConvertGroupFile},
    {"Convert Node entries", "Node Manager", kConvertNodeFile},
};

// Doubles as the list of names by which NothingToConvertIn knows a record file, so a conversion
// left out here is neither run nor recognised in a forced run.
constexpr const Conversion* kForcedOrder[] = {&kConvertHatchFile, &kConvertMagicFile, &kConvertFileAreas,
                                              &kConvertGroupFile, &kConvertNodeFile};

// Why a directory gives a forced run nothing to do at all, which is said once for the directory, not for every file.
std::optional<std::string> NothingToConvertIn(const std::string& directory) {
  const Result<std::vector<std::string>> names = ListNames(Path::Exact(directory));
  if (!names) return names.Error().IsMissing() ? "does not exist" : RunErrorText(names.Error());
  const auto isRecordFile = [](std::string_view name) {
    return std::any_of(std::begin(kForcedOrder), std::end(kForcedOrder),
                       [&](const Conversion* file) { return EqualsNoCase(name, file->FileName); });
  };
  // One known name, in any case, is enough to go on; files that are absent are then reported one
  // by one.
  if (std::none_of(names->begin(), names->end(), isRecordFile))
    return "holds none of the record files of an older release";
  return std::nullopt;
}

}  // namespace

void UpdateDialogs::ConfirmAndConvert() {
  if (!Confirm()) return;
  forceMode_ ? ConvertAll() : RunConvertMenu();
  if (anyConverted_) ShowFinishStepsBox();
}

bool UpdateDialogs::Confirm() {
  MSGboxOBJ box(kit_);
  if (!forceMode_) box.AddLine("Welcome to the GORVAN update utility").AddLine("");
  box.AddLine("Do you want to update the GORVAN version 4.33/5.x/6.x");
  box.AddLine(Concat("configuration files to version ", kTargetVersion, " format ?"));
  return box.AddButton("Yes").AddButton("No").Run() == 'Y';
}

void UpdateDialogs::ConvertAll() {
  const std::string directory = AbsolutePath(configDir_);
  if (const std::optional<std::string> nothing = NothingToConvertIn(directory)) {
    MSGboxOBJ(kit_).AddLine(directory).AddLine(*nothing).AddButton("Continue").Run();
    return;
  }
  // Convert hands back no result, so a file reported as missing or corrupt does not keep the later
  // ones from their turn.
  for (const Conversion* conversion : kForcedOrder) Convert(*conversion);
}

void UpdateDialogs::RunConvertMenu() {
  WindowBox menu(kit_, {}, Concat("Convert -> ", kTargetVersion));
  for (const MenuItem& item : kMenu) {
    menu.AddItem(2, menu.ItemCount() + 2, item.Caption,
                 Concat("Convert the ", item.Subject, " configuration to ", kTargetVersion, " format"));
  }
  menu.Centre();
  menu.Open();
  // The last choice is passed to the next Run instead of starting over at 1. Items count from 1,
  // hence the item - 1 below.
  for (int item = 1; (item = menu.Run(item)) != WindowBox::kEscaped;) {
    menu.DrawInactive();
    Convert(kMenu[item - 1].File);
    menu.DrawActive();
  }
}

void UpdateDialogs::Convert(const Conversion& conversion) {
  // The flag is set when the callback runs, not from the outcome, so a conversion that got that
  // far counts even if it does not end as Completed.
  const ConversionOutcome outcome = ConvertRecordFile(conversion, configDir_, [&] {
    anyConverted_ = true;
    kit_.ShowKeyLine(Concat("Converting ", conversion.ShownName, ", please wait"));
  });
  // Plain joining needs configDir_ to end in its separator: "cfg/" and a name give "cfg/name",
  // where "cfg" would give "cfgname".
  ShowOutcome(outcome, AbsolutePath(Concat(configDir_, conversion.ShownName)));
}

void UpdateDialogs::ShowOutcome(ConversionOutcome outcome, std::string_view file) {
  MSGboxOBJ box(kit_);
  switch (outcome) {
    case ConversionOutcome::Completed:
      box.AddText("Update procedure completed//Please run GSETUP Index to complete/update procedure").AddButton("Ok");
      break;
    case ConversionOutcome::NotFound:
      box.AddLine(file).AddLine("not found").AddButton("Continue");
      break;
    case ConversionOutcome::AlreadyUpdated:
      box.AddLine(file).AddText("/has already been updated or does not need to be updated.").AddButton("Continue");
      break;
    case ConversionOutcome::Corrupt:
      box.AddLine(file).AddLine("is corrupt").AddButton("Abort");
      break;
    case ConversionOutcome::ShareViolation:
      box.AddLine(file).AddLine("share violation").AddButton("Abort");
      break;
    case ConversionOutcome::TooManyBackups:
      box.AddLine("Too many backup files for").AddLine(file).AddButton("Abort");
      break;
  }
  box.Run();
}

void UpdateDialogs::ShowFinishStepsBox() {
  MSGboxOBJ(kit_)
      .Justify(TextJustifyType::LeftJustify)
      .AddText("Please finish the updating procedure with the following steps//  Run TALIK/  Run GSETUP Index")
      .AddButton("Ok")
      .Run();
}

}  // namespace gorvan
