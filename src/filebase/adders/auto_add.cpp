#include "filebase/adders/auto_add.h"

#include "config/config.h"
#include "config/file_area_list.h"

namespace gorvan {

void AddAreaToBbs(Config& config, Log& log, const FileMGRrec& echo) {
  AutoAdderRegistry registry;
  RegisterAutoAdders(registry);
  if (const auto adder = registry.CreateBBSAutoAdder(config.FileAreas().Header().BbsType, config, log)) {
    adder->AddArea(echo);
  }
}

}  // namespace gorvan
