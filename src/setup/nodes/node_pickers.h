// The setup's pickers as the node manager's forms use them. Esc keeps the value.
#pragma once

#include <cstdint>
#include <string>

#include "setup/settings_form.h"
#include "setup/setup_session.h"

namespace gorvan::nodes {

// Esc is the way out of this list, and keeps what was marked.
void PickGroups(SetupSession& session, GroupArray& groups);
SettingsForm::Setting& AddGroups(SettingsForm& form, SetupSession& session, const SettingLabel& label, int width,
                                 GroupArray& groups);

std::int8_t PickUseAka(SetupSession& session, std::int8_t current);

std::uint8_t PickCompression(SetupSession& session, std::uint8_t current);
// The name of the archiver that a node's Compression stands for; empty when there is none.
std::string CompressionName(const GORVANcfg& setup, std::uint8_t compression);

}  // namespace gorvan::nodes
