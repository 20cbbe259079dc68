// The record of a magic name (MGICFILE.GVN): an action that a file's name sets off.
#pragma once

#include <cstdint>
#include <string_view>

#include "shared/fields.h"
#include "shared/records/export_array.h"
#include "shared/records/run_days.h"

namespace gorvan {

enum class MagicKind : std::uint8_t {
  AdoptFile = 1,   // after the import: imported into TargetArea as well
  ExecCommand,     // after: Command is run
  ForwardTo,       // after: also sent to Links
  MoveToArea,      // before the import: goes to TargetArea instead
  NoForward,       // before: not sent to the echo's links
  OtherPath,       // before: imported into Directory
  UpdateAlias,     // after: the file-request alias FileMask points at it
  CopyFile,        // after: copied into Directory
  KeepNum,         // before: KeepNum stands in for the echo's KeepCount
  HatchNew,        // magic pass, on Days: new files in the directory of the echo Area are hatched
  PickUpFile,      // magic pass: changed files in Directory are sent to Links
  UnpackFile,      // after: unpacked into Directory
  PassThruFile,    // before: handled as in a pass-through echo
  DeletingFile,    // before: deleted
  RequestService,  // a request for Area with the password FileMask runs Command; what it leaves in Directory is sent
  RequestMagic,    // a request that matches FileMask also requests Area, and sends the files that match Command
};

struct MagicFileMgrRec {
  // An Area that, like an empty one, stands for every echo.
  static constexpr std::string_view kAllAreas = "*** ALL ***";

  MagicKind Kind{};
  ShortString<12> FileMask;
  FileEchoTagStr Area;
  FileEchoTagStr TargetArea;
  ShortString<60> Directory;
  ShortString<60> Command;
  std::int8_t KeepNum = 0;  // ignored outside -1 to 99
  RunDays Days;
  std::uint8_t Reserved220 = 0;
  Bytes<40> Reserved221{};
  ExportArray Links;
};
static_assert(sizeof(MagicFileMgrRec) == 2556);

}  // namespace gorvan
