// The record of the hatch manager (HATCH.GVN): files that are hatched into a file echo on given days.
#pragma once

#include "shared/fields.h"
#include "shared/records/run_days.h"

namespace gorvan {

struct HatchMGRrec {
  FileEchoTagStr Tag;        // the key
  ShortString<79> FileSpec;  // directory and file mask
  ShortString<12> Replaces;  // without wildcards, it follows the name of the file hatched last
  ShortString<20> MagicName;
  ShortString<80> Description;  // "/GET" takes it from the directory's file list; "/REMOVE" also removes it there
  RunDays Days;
  Boolean AllowDupes;
  Boolean CopyOnly;  // the file also stays where it is
  Boolean Disabled;
  Bytes<2> Reserved240{};
};
static_assert(sizeof(HatchMGRrec) == 242);

}  // namespace gorvan
