#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "ui/dialog_kit.h"
#include "update/convert_file.h"

namespace gorvan {

// The release whose record layouts the upgrade utility writes.
inline constexpr std::string_view kTargetVersion = "6.01";

// The questions, the menu and the reports of the upgrade utility.
class UpdateDialogs {
 public:
  UpdateDialogs(DialogKit& kit, std::string configDir, bool forceMode)
      : kit_(kit), configDir_(std::move(configDir)), forceMode_(forceMode) {}

  void ConfirmAndConvert();

 private:
  bool Confirm();
  void ConvertAll();
  void RunConvertMenu();
  void Convert(const Conversion& conversion);
  void ShowOutcome(ConversionOutcome outcome, std::string_view file);
  void ShowFinishStepsBox();

  DialogKit& kit_;
  std::string configDir_;
  bool forceMode_;
  bool anyConverted_ = false;
};

}  // namespace gorvan
