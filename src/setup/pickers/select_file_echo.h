#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "setup/setup_session.h"
#include "ui/lists/list_view.h"

namespace gorvan {

// A list of the file echoes as they were when it was made, to choose from as often as needed.
class SelectFileEcho : private ViewMgrOBJ {
 public:
  // With `allowAll` the first line stands for all file echoes.
  SelectFileEcho(SetupSession& session, bool allowAll);

  // The tag of the chosen echo; `current` after Esc. The line for all gives an empty tag, and can be chosen only with
  // `acceptAll`.
  std::string Choose(std::string_view current, bool acceptAll);

 private:
  void AddEcho(std::string_view tag, std::string_view shownTag, std::string_view description, std::string_view group);

  bool groupFirst_;
  bool hasAllLine_;
  // Of each line.
  std::vector<std::string> tags_;
};

}  // namespace gorvan
