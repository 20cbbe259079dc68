#pragma once

#include <cstdint>

#include "setup/settings_form.h"
#include "shared/records/export_array.h"

namespace gorvan {

// What a list of connected systems belongs to, which decides the flags that its links have.
enum class LinkKind {
  FileEcho,
  MessageArea,  // no PreRelease
  StatusOnly,   // a magic name or a report: only the status of messages
};

// The flags of one link as rows of a form, which must not outlive them.
class LinkFlagRows {
 public:
  LinkFlagRows(SettingsForm& form, LinkKind kind, LinkFlags flags);
  LinkFlagRows(const LinkFlagRows&) = delete;
  LinkFlagRows& operator=(const LinkFlagRows&) = delete;

  // As the form shows them; flags without a row are off.
  LinkFlags Flags() const;

 private:
  enum class Status : std::uint8_t { Setup, None, Hold, Crash };

  void AddSwitches(SettingsForm& form, LinkKind kind, LinkFlags flags);

  LinkFlags switches_;
  Status status_ = Status::Setup;
};

// Tells the operator that an area has as many links as it may.
void WarnTooManySystems(DialogKit& kit, int maxSystems);

}  // namespace gorvan
