// The files that an archive left in a work directory.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "shared/files/directory.h"
#include "shared/files/temp_names.h"
#include "shared/log.h"

namespace gorvan {

// The regular files at any depth, hidden ones included. Their Name is the path from the work directory.
Result<std::vector<DirEntry>> ListWorkFiles(const WorkDirectory& work);

// Erases links, devices and pipes and, when there are masks, the files whose name matches none. Gives the number of
// files left.
Result<std::size_t> KeepRegularFiles(const WorkDirectory& work, std::span<const std::string> masks = {});

// There is an .EXE, .COM or .OVR file at any depth. What cannot be listed is taken to hold one.
bool HasPrograms(const WorkDirectory& work);

// What happens when another file has the name, in any case.
enum class OnClash {
  MoveNothing,
  TakeFreeName,  // with the same extension
};

// Moves the files of every depth into one directory by their base names, all or none, and never over an existing file.
// One that equals the file of its name there counts as moved. The archive has no say in their permissions.
// The result is where they are now. One that cannot be written there is named in the log with the reason.
std::optional<std::vector<Path>> MoveWorkFiles(const WorkDirectory& work, std::string_view directory, OnClash onClash,
                                               Log& log);

}  // namespace gorvan
