// The TIC record of a file that this system hatches, and which so came without one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "fileecho/tic/tic_record.h"
#include "shared/files/directory.h"
#include "shared/records/run_days.h"

namespace gorvan {

struct GORVANcfg;

// Reads the file for its CRC. A description that is more than a short one becomes the long one as well. Hatch is set;
// Replaces, Magic and Created are for the caller to fill in.
TICrec PrepareHatchTic(const DirEntry& file, std::string_view area, std::string_view description,
                       const netaddress& mainAddress, Clock& clock);

// "%D" becomes the day of the year of the file's date, and "%" with a number that character of its name.
std::string ExpandDescriptionMacros(std::string_view description, const DirEntry& file);

bool DayAllowed(RunDays days, const Clock& clock);

// What the HATCHSEC line of a TIC must hold for its HATCH line to be believed. It is made of settings that no other
// system is shown, and is never 0.
std::uint32_t HatchCheckValue(const GORVANcfg& setup);

}  // namespace gorvan
