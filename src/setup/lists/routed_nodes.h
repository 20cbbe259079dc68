#pragma once

#include <cstdint>
#include <string>

#include "config/databases/route_table.h"
#include "setup/links/list_screens.h"
#include "setup/setup_session.h"

namespace gorvan {

// What the lists of pack-via systems and of their patterns share.
class RoutingList : public EditingList {
 public:
  RoutingList(DialogKit& kit, std::string_view title, int width);

 protected:
  static constexpr std::size_t kAddressWidth = 20;

  static std::string FormTitle(int entry, bool isNew);

 private:
  void RefuseEntry() override;
};

// Edits the patterns of one pack-via system. The first pattern of the table that matches wins, so they keep their
// places unless they are changed; then they follow those of all other systems.
void EditRoutedNodes(SetupSession& session, RouteTable& table, std::uint8_t via);

}  // namespace gorvan
