// UUCP jobs: beside the data file with the mail lie a file that has it copied and one that has rmail run on it.
#pragma once

#include <string>
#include <string_view>

#include "shared/files/path.h"

namespace gorvan::internet {

// The address is one harmless word on rmail's command line.
bool IsSafeForRmail(std::string_view address);

// The .CMD and the .XQT file of an outgoing job. `number` is the four digits of its name.
std::string UucpCommandText(std::string_view system, std::string_view number);
std::string UucpExecuteText(std::string_view system, std::string_view number, std::string_view address);

// An incoming job file that delivers mail.
bool IsRmailJob(const Path& job);

}  // namespace gorvan::internet
