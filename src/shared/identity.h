// Who this program says it is, in kludges, TIC files, logs and banners.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "shared/fields.h"

namespace gorvan {

inline constexpr std::string_view ProgramName = "GORVAN";
// Follows the name in the program identification and in the robots' sender names.
inline constexpr std::string_view ProgramNameSuffix;
inline constexpr std::string_view kProgramNotice = "The file-echo processor for FidoNet-technology networks";
inline constexpr std::string_view PlatformText = "DOS";

inline constexpr std::uint8_t kMajorVersion = 6;
inline constexpr std::uint8_t kMinorVersion = 1;
inline constexpr std::uint8_t kPatchVersion = 8;
inline constexpr std::uint16_t ProgramVersion = kMinorVersion << 8 | kMajorVersion;

// "6.1.8-" and the build identifier.
std::string VersionText();
// When the program was built, as YYYY/MM/DD hh:mm:ss.
std::string_view BuildStamp();

// Origin line `number` (from 1) of the configured ones, for 0 any one that is set. Where there is none: the program's
// name and version.
std::string OriginLine(std::span<const ShortString<60>> originLines, int number);

}  // namespace gorvan
