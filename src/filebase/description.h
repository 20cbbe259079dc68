// What happens to a description on its way into a list, and out of it.
#pragma once

#include <string>
#include <string_view>

#include "filebase/bbs_package.h"
#include "shared/records/setup_record.h"

namespace gorvan {

// A description as lists take it: marked with the echo's tag in the setup's style, and without the characters that
// would end a line or a DOS text file. An LF becomes the CR that separates lines.
std::string DescriptionToStore(std::string_view description, std::string_view echoTag, AreaTagStyleType style);

// Without what lists and packages add: download flags and counters, area tags, colour codes and macros, and the
// setup's patterns.
std::string CleanDescription(std::string_view description, BbsPackage package, const GORVANcfg& setup);

// What a search makes of a stored description: no longer than a description may be, and cleaned, of ProBoard's colour
// characters too.
std::string DescriptionAsRead(std::string_view stored, BbsPackage package, const GORVANcfg& setup);

}  // namespace gorvan
