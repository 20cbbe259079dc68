// The requests that wait in the message bases which the FileFind areas scan.
#pragma once

#include "robots/filefind/intake.h"

namespace gorvan {

class Config;
class Log;

// Reads the bases of each kind that some area scans, until the queue is full. A request is marked as received or read
// in its base once its reply is stored, so that no later run answers it again and a failed reply is tried again; a
// message that is passed over for another reason is left as it is.
void ScanMessageBasesForFileFind(RequestIntake& intake, Config& config, Log& log);

}  // namespace gorvan
