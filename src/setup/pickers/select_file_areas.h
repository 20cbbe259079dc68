// Choosing among the file areas of the BBS.
#pragma once

#include <cstdint>
#include <string>

#include "setup/setup_session.h"
#include "shared/records/bbs_area_sets.h"

namespace gorvan {

// Opens FILEAREA.GVN, which TALIK renews when it is out of date, and tells the operator what is wrong with it. True
// when it can be used, and at once when it is open already.
bool PrepareFileAreaList(SetupSession& session);
// The next use reads the file anew.
void CloseFileAreaList(SetupSession& session);

// Space and Enter mark or unmark an area. Esc ends, and keeps the changes.
void SelectFileAreas(SetupSession& session, FileAreasArray& selection, int helpTopic);

// An area is known by its directory or, when that is empty, by the directory's CRC.
struct ChosenFileArea {
  std::string Path;
  std::uint32_t PathCrc = 0;
};

// One area. Esc and an unused number give the current one back.
ChosenFileArea SelectFileAreas(SetupSession& session, const ChosenFileArea& current, int helpTopic);

}  // namespace gorvan
