#pragma once

#include <cstdint>

#include "setup/setup_session.h"
#include "shared/records/node.h"

namespace gorvan::nodes {

struct GlobalSetting;

// Gives one setting one value in many nodes. The record manager calls the three steps in turn, round after round.
class GlobalNodeEdit {
 public:
  explicit GlobalNodeEdit(SetupSession& session) : session_(session) {}

  // Asks for the setting and its value. False when the operator is done.
  bool GlobalEditDialog();
  // False for a node that has the value already.
  bool ApplyGlobalEdit(NodeMGRrec& node);
  void ReportGlobalEdit();

 private:
  SetupSession& session_;
  const GlobalSetting* setting_ = nullptr;
  std::uint8_t value_ = 0;
  int changed_ = 0;
};

}  // namespace gorvan::nodes
