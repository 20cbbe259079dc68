// The mailer's file of request aliases, in which a name such as NODELIST must follow the latest version of its file.
//
// Nothing happens without such a file, or for a file whose path the format cannot hold.
#pragma once

#include <string_view>

#include "shared/files/path.h"

namespace gorvan {

class Config;
class Log;

// Points the alias, given in upper case, at the file. A text file that lacks the alias gets it. An alias that is more
// than a plain word is ignored, for it comes from a TIC.
void UpdateAliasByName(const Config& config, Log& log, const Path& file, std::string_view alias);

// Puts the file in the place of every file of its directory that matches the mask.
void UpdateAliasByMask(const Config& config, Log& log, const Path& file, std::string_view mask);

}  // namespace gorvan
