// Choosing among the file-echo groups. The lists have a line for every number from 0 to 255, named or not. The group
// file is read each time and not held; when it cannot be read, nothing is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "setup/setup_session.h"
#include "shared/byte_set.h"

namespace gorvan {

// Space and Enter mark or unmark a group. Esc ends, and keeps the changes. False when there was no list to show, which
// a caller can explain by ShowNoGroupsMessage. The extra help stands in front of the key help.
bool SelectGroups(SetupSession& session, GroupArray& groups, int helpTopic, std::string_view extraHelp = {});

enum class GroupChoice {
  AnyGroup,
  FreeNumber,  // the current group, or a number that has no name
};

// One group; nothing after Esc.
std::optional<std::uint8_t> SelectGroups(SetupSession& session, std::uint8_t current, GroupChoice choice, int helpTopic,
                                         std::string_view extraHelp = {});

void ShowNoGroupsMessage(DialogKit& kit);

}  // namespace gorvan
