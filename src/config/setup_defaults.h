// The settings of a new installation. An upgrade gives the same ones to fields that an older record did not have.
#pragma once

#include <cstdint>

#include "shared/records/export_array.h"
#include "shared/records/setup_record.h"

namespace gorvan {

inline constexpr std::uint8_t kDefaultMaxConnected = ExportArray::kCapacity;
inline constexpr std::uint16_t kDefaultMinFreeKB = 100;
inline constexpr std::uint8_t kDefaultSpoolKeepDays = 14;
inline constexpr UplinkRulesRec kDefaultUplinkRules = {
    .RequestWaitDays = 30, .MaxRequestSends = 3, .DropUnreceivedEchoes = true, .RemovedKeepDays = 7};

GORVANcfg DefaultSetup();

// Sets archivers 1 to 8 of both sets of programs.
void SetDefaultArchivers(GORVANcfg& setup);

// Marks the record as being of the current layout and written by this program.
void StampAsCurrent(GORVANcfg& setup);

}  // namespace gorvan
